// What an hour of play leaves in the records file: the machine in virtual time with a
// seeded generator and the records kept as the game keeps them, then the file's size.
//   records_hour FILE [--seed N] [--hours H]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "board/random.h"
#include "machine/machine.h"
#include "platform/records_keeper.h"
#include "records/game_observer.h"

int main(int argc, char** argv) {
    using namespace forest;
    if (argc < 2) {
        std::fprintf(stderr, "usage: records_hour FILE [--seed N] [--hours H]\n");
        return 2;
    }
    const std::filesystem::path file = argv[1];
    std::uint64_t seed = 1;
    double hours = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::string_view(argv[i]) == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        if (std::string_view(argv[i]) == "--hours") hours = std::strtod(argv[i + 1], nullptr);
    }
    const Millis end = static_cast<Millis>(hours * 3600 * 1000);
    records::Session played;
    {
        RecordsKeeper keeper(file);
        const records::UnixMillis epoch = unixNow();
        records::Recorder recorder(
            &keeper, [epoch](Millis at) { return epoch + at; }, localDay);
        records::GameObserver watcher(recorder, nullptr);
        SeededRandom random(seed);
        GameForm form(Machine(), Services{&random, nullptr, nullptr, &watcher});
        watcher.attach(form);
        form.engine().setSleepIdlePolls(true);
        StartClick(form);
        // Spins and points written as often as the game writes them: every 5 s of play.
        for (Millis t = 5000; t <= end; t += 5000) {
            form.engine().advanceTo(t);
            keeper.flush();
        }
        EndClick(form);
        played = recorder.session();
    }
    std::uintmax_t bytes = std::filesystem::file_size(file);
    std::printf("%.2f h of play: %lld spins, %zu jackpots, points %lld; %s: %ju bytes\n", hours,
                static_cast<long long>(played.spins), played.jackpots.size(),
                static_cast<long long>(played.points), file.c_str(), bytes);
    return 0;
}

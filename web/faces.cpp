#include "web/faces.h"

#include <array>
#include <utility>

namespace forest::web {

namespace {

// The same choices as the desktop's fonts.conf: a textbook brush hand for the regular script,
// the heaviest CJK gothic for the ultra-bold one, a bold display face, a proportional gothic.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> Families{{
    {"HG正楷書体-PRO", "Forest Kaisho"},
    {"HG正楷書体－ＰＲＯ", "Forest Kaisho"},
    {"HG創英角ｺﾞｼｯｸUB", "Forest Kakugo"},
    {"HG創英角ゴシックUB", "Forest Kakugo"},
    {"HG創英角ﾎﾟｯﾌﾟ体", "Forest Pop"},
    {"HG創英角ポップ体", "Forest Pop"},
    {"ＭＳ Ｐゴシック", "Forest Gothic"},
    {"MS Pゴシック", "Forest Gothic"},
    {"MS PGothic", "Forest Gothic"},
}};

}  // namespace

std::string_view webFamily(std::string_view face) {
    for (const auto& [name, family] : Families) {
        if (name == face) return family;
    }
    return {};
}

}  // namespace forest::web

#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace forest {

// The folders the game reads its data files from, in the order it tries them: the working
// directory, the folder of the running binary, the installed data folder found from there (a
// path fixed at build time, so an installed tree that has moved still finds its files), and,
// for a game run from its build tree, the cues in the source tree it was built from.
std::vector<std::filesystem::path> dataDirs();

// The folders as a player reads them in a message: absolute, comma-separated.
std::string namedDirs(const std::vector<std::filesystem::path>& dirs);

// The path of the first data file of that name in dataDirs(); empty when there is none.
std::string findDataFile(std::string_view name);

// The installed data folder beside the running binary; empty if the binary cannot be found.
std::filesystem::path installedDataDir();

// The folder of the running binary, symbolic links resolved; empty if it cannot be told.
std::filesystem::path binaryDir();

// The address the HP button opens: `configured` when it is not empty, else the home page
// shipped with the game as a file:// address, installed or in the build tree.
std::string homePageAddress(std::string_view configured);

// A local path as a file:// address, every byte outside the unreserved set percent-encoded.
std::string fileUrl(const std::filesystem::path& absolutePath);

}  // namespace forest

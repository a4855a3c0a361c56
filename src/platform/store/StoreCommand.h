#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace rf {

// `robotforms store ...`: reads and edits the save in `saveDir` from the command line.
// `args` are the words after "store":
//   list                              every entry as KEY<TAB>TYPE<TAB>VALUE, sorted by key;
//                                     tabs, line breaks and backslashes in keys and values
//                                     are written as \t, \n, \r and \\ so that one line is
//                                     one entry
//   get KEY                           the value alone on one line (floats in the shortest
//                                     form that reads back to the same float)
//   set KEY VALUE [int|float|text]    without a type: int when VALUE is a whole 32-bit
//                                     number, else float when it is a finite number,
//                                     else text
//                                     (a whole number outside 32 bits is refused)
//   delete KEY
//   repair                            opens the save as the game's start does: a
//                                     damaged one is moved aside, keeping the entries
//                                     that can still be read
// Returns 0 on success, 1 when the key is missing or the save cannot be read or
// written, 2 on a usage error (also for a VALUE that is not of the type named, a
// float that is not finite, an empty KEY). `list` and `get` never create, move or
// repair a save: a damaged one is reported with exit 1. Only `set` and `repair`
// create a save that does not exist yet.
[[nodiscard]] int RunStoreCommand(const std::vector<std::string>& args,
                                  const std::filesystem::path& saveDir, std::ostream& out,
                                  std::ostream& err);

}  // namespace rf

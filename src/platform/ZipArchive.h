#pragma once
// Reads the text members of a ZIP archive into memory, one at a time: an archive of exported history is
// read without unpacking it to disk.
#include <functional>
#include <string>
#include <string_view>

// True for a file that begins as a ZIP archive does.
bool isZipArchive(const std::string& fileName);

// Hands `read` the name and bytes of each member whose name ends in .csv or .txt (any case), in the
// archive's order. Throws FileError naming the archive, and the member where one is at fault, for an
// archive that cannot be read or is damaged, an encrypted member, an archive inside the archive, or an
// archive without a CSV or TXT member.
void forEachZipTextMember(const std::string& archive,
                          const std::function<void(const std::string& member, std::string_view bytes)>& read);

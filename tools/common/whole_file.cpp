// Writing a file of the console tools so that its name only ever holds a whole file.
#include "common/whole_file.hpp"

#include "common/staged_file.hpp"

namespace toolfiles {

bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    StagedFile file;
    return file.create(path) && file.write(bytes.data(), bytes.size()) && publish({&file}, false) < 0;
}

} // namespace toolfiles

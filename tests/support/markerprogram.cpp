// Stands in for the system information tool: records how it was started
// (its argument count and argv[0]) in the file that QUORVIL_MARKER_FILE names.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    const char *marker = std::getenv("QUORVIL_MARKER_FILE");
    if (!marker)
        return 2;
    const std::string partial = std::string(marker) + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out << argc << '\n' << argv[0] << '\n';
        if (!out)
            return 1;
    }
    // Renamed into place, so that the test never reads half of it.
    return std::rename(partial.c_str(), marker) == 0 ? 0 : 1;
}

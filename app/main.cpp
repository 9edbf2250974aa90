#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopRunner.h"
#include "app/Options.h"

int main(int argc, char* argv[])
{
    std::string error;
    std::optional<Options> options = Options::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "tidepoolpair: " << error << " (see --help)\n";
        return 2;
    }
    if (options->help) {
        std::cout << Options::usage();
        return 0;
    }
    DesktopRunner runner(*options);
    return runner.run();
}

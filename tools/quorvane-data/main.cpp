// quorvane-data: the program's data from a terminal — demo history, import of real history,
// conversion rates and inspection of the pre-calculated files.
#include "domain/Folders.h"
#include "domain/Messages.h"
#include "platform/FileIo.h"
#include "quorvane-data/Arguments.h"
#include "quorvane-data/DataCommands.h"
#include "quorvane-data/PrecalcCommand.h"
#include "quorvane-data/ScoreCommands.h"

#include <cstdio>
#include <functional>
#include <iostream>
#include <map>

namespace {
// The text printed for help and after an unknown command. Each command it lists is also a key of
// the dispatch map in main, so a command added to one must be added to the other.
const char* usage = "usage: quorvane-data COMMAND [options]\n"
                    "\n"
                    "commands:\n"
                    "  demo      write the demo history of all 16 pairs and its conversion rates\n"
                    "  import    turn real one-minute history into a pair's source history\n"
                    "  rates     rebuild etc/conversionrate.txt from the yen-cross histories\n"
                    "  inspect   print bars, lines or indicator values of the pre-calculated files\n"
                    "  export    write the value lists of a pre-calculated pair (value-lists)\n"
                    "  precalc   pre-calculate pairs (their bar files) without the window\n"
                    "  scores    print the totals of a score history\n"
                    "  demo-scores  write a score history of tests played by a simulated reader\n"
                    "\n"
                    "Every command takes --program-dir DIR (default: the folder of this tool) and --help.\n";
}

int main(int argc, char* argv[]) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        std::cout << usage;
        // No words at all counts as a usage error and exits with 2. Asking for help on purpose
        // exits with 0.
        return words.empty() ? 2 : 0;
    }
    // From here on, every message the commands report goes to standard error, one per line,
    // whatever its kind.
    setMessageSink([](MessageKind, const std::string& text) { std::cerr << text << '\n'; });
    // The first word picks the command. The command gets the remaining words, and its return value
    // becomes the exit status.
    const std::map<std::string, std::function<int(const std::vector<std::string>&)>> commands = {
        {"demo", runDemo},     {"import", runImport},   {"rates", runRates},   {"inspect", runInspect},
        {"export", runExport}, {"precalc", runPrecalc}, {"scores", runScores}, {"demo-scores", runDemoScores}};
    auto command = commands.find(words[0]);
    if (command == commands.end()) {
        std::cerr << "quorvane-data: unknown command '" << words[0] << "'\n" << usage;
        return 2;
    }
    // The cleanup runs inside the try, so an exception from it is reported and mapped to an exit
    // code just like one from a command.
    try {
        removeLeftoverTemporaryFiles(); // what a killed import, demo or save left behind
        // The command's own name is dropped. For example, "quorvane-data scores --file x" passes
        // {"--file", "x"}.
        return command->second(std::vector<std::string>(words.begin() + 1, words.end()));
    } catch (const UsageError& e) {
        std::cerr << "quorvane-data " << words[0] << ": " << e.what() << " (see --help)\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "quorvane-data " << words[0] << ": " << e.what() << '\n';
        return 1;
    }
}

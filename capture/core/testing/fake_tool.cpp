// A stand-in for the console tools in tests: it carries out the lines of "<argv[0]>.script", one
// action a line, and then exits with code 0.
//   out <text>       <text> and a line end on standard output
//   err <text>       the same on standard error
//   raw <text>       <text> on standard output without a line end; "\n" in it is a line end
//   sleep <ms>       pause
//   hang             wait until killed
//   crash            end by SIGABRT
//   exit <n>         end with exit code n
//   args <file>      write the arguments (after argv[0]) to <file>, one a line
//   env <file>       write the environment to <file>, one entry a line
//   copy <src> <key> copy <src> to the argument that follows <key> (a number n: to argv[n])
//   touch <key>      create an empty file at the argument that follows <key>
//   flood <bytes>    write that many bytes of one letter without line ends
//   pid <file>       write the process id to <file>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string TargetOf(const std::vector<std::string>& args, const std::string& key) {
    if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos) {
        const std::size_t index = std::stoul(key);
        return index < args.size() ? args[index] : std::string();
    }
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == key) {
            return args[i + 1];
        }
    }
    return std::string();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    std::ifstream script(args[0] + ".script");
    std::string line;
    while (std::getline(script, line)) {
        const std::size_t blank = line.find(' ');
        const std::string action = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (action == "out") {
            std::cout << rest << std::endl;
        } else if (action == "err") {
            std::cerr << rest << std::endl;
        } else if (action == "raw") {
            std::string text = rest;
            for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) {
                text.replace(at, 2, "\n");
            }
            std::cout << text << std::flush;
        } else if (action == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(rest)));
        } else if (action == "hang") {
            for (;;) {
                ::pause();
            }
        } else if (action == "crash") {
            std::abort();
        } else if (action == "exit") {
            return std::stoi(rest);
        } else if (action == "args") {
            std::ofstream out(rest);
            for (int i = 1; i < argc; ++i) {
                out << argv[i] << '\n';
            }
        } else if (action == "env") {
            std::ofstream out(rest);
            for (char** entry = environ; *entry; ++entry) {
                out << *entry << '\n';
            }
        } else if (action == "copy") {
            const std::size_t split = rest.rfind(' ');
            std::ifstream in(rest.substr(0, split), std::ios::binary);
            std::ofstream out(TargetOf(args, rest.substr(split + 1)), std::ios::binary);
            out << in.rdbuf();
        } else if (action == "touch") {
            std::ofstream out(TargetOf(args, rest));
        } else if (action == "pid") {
            std::ofstream(rest) << ::getpid() << '\n';
        } else if (action == "flood") {
            std::cout << std::string(std::stoul(rest), 'x') << std::flush;
        }
    }
    return 0;
}

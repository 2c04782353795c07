// Starts a PTP/IP stand-in body by hand, so the capture program can be walked against it:
//   ptpip_standin canon|nikon [port]
// then run the program with KAVENDA_PTPIP_CAMERAS=127.0.0.1:<port> (or that address in its setting).
// Ends on Ctrl+C.
#include "standin/ptpip_standin.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || (std::strcmp(argv[1], "canon") != 0 && std::strcmp(argv[1], "nikon") != 0)) {
        std::cerr << "usage: ptpip_standin canon|nikon [port]\n";
        return 2;
    }
    const ptpip::Maker maker = std::strcmp(argv[1], "canon") == 0 ? ptpip::Maker::Canon : ptpip::Maker::Nikon;
    const int port = argc > 2 ? std::atoi(argv[2]) : 15740;
    if (port < 0 || port > 65535) {
        std::cerr << "ptpip_standin: no such port: " << argv[2] << "\n";
        return 2;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    try {
        ptpip::StandIn body(maker, static_cast<uint16_t>(port));
        std::cout << body.Model() << " answers at " << body.Address() << "\n"
                  << "  KAVENDA_PTPIP_CAMERAS=" << body.Address() << " make run\n"
                  << "Ctrl+C ends it." << std::endl;
        int shots = 0;
        while (!stopRequested) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (body.Shots() != shots) {
                shots = body.Shots();
                std::cout << "shots taken: " << shots << std::endl;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "ptpip_standin: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

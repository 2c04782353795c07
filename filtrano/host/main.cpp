// The image-tools host Filtrano.
#include "host/filter_host.h"

int main(int argc, char** argv) {
    return FilterHost::programEntry(argc, argv);
}

#include "gphoto/jpeg_size.h"

namespace gphoto {

bool JpegSize(const std::vector<uint8_t>& jpeg, int& width, int& height)
{
    const size_t n = jpeg.size();
    if (n < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return false;
    size_t at = 2;
    while (at + 4 <= n) {
        if (jpeg[at] != 0xFF) {
            ++at;
            continue;
        }
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        // Start-of-frame markers: C0 to CF without C4 (Huffman tables), C8 and CC (arithmetic coding).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 9 > n)
                return false;
            height = jpeg[at + 5] << 8 | jpeg[at + 6];
            width = jpeg[at + 7] << 8 | jpeg[at + 8];
            return width > 0 && height > 0;
        }
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

}  // namespace gphoto

#include "imaging/image_handlers_manager.h"
#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(ImageHandlers, ProgramHandlersByNameExtensionAndContent) {
    RegisterVyxImageHandlers();
    RegisterVyxImageHandlers(); // again: nothing doubles
    TImageHandlersManager& handlers = ImageHandlers();
    EXPECT_EQ(handlers.ReaderNames(),
              (std::vector<std::string>{"Vyx Portable Network Graphics", "Vyx JPEG Graphics"}));
    EXPECT_EQ(handlers.WriterNames(),
              (std::vector<std::string>{"Vyx Portable Network Graphics", "Vyx JPEG graphics"}));

    EXPECT_NE(dynamic_cast<TVyxReaderJPEG*>(handlers.CreateReaderForExtension(".JPEG").get()), nullptr);
    EXPECT_NE(dynamic_cast<TVyxReaderJPEG*>(handlers.CreateReaderForExtension("jpg").get()), nullptr);
    EXPECT_NE(dynamic_cast<TVyxWriterPNG*>(handlers.CreateWriterForExtension(".Png").get()), nullptr);
    EXPECT_NE(dynamic_cast<TVyxWriterJPEG*>(handlers.CreateWriterByName("Vyx JPEG graphics").get()), nullptr);
    EXPECT_EQ(handlers.CreateReaderByName("Vyx JPEG graphics"), nullptr); // the reader's name differs in case
    EXPECT_EQ(handlers.CreateReaderForExtension(".bmp"), nullptr);

    const std::vector<uint8_t> png = TVyxWriterPNG().ImageWrite(TBGRABitmap(2, 2, BGRAWhite));
    std::stringstream pngStream(std::string(png.begin(), png.end()));
    EXPECT_NE(dynamic_cast<TVyxReaderPNG*>(handlers.CreateReaderForStream(pngStream).get()), nullptr);
    std::stringstream other("anything");
    EXPECT_NE(dynamic_cast<TVyxReaderJPEG*>(handlers.CreateReaderForStream(other).get()), nullptr);
}

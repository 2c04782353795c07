// For the image view tests: a host that records what the view asks of its widget, a parent of a
// chosen size, and small generated pictures.
#pragma once

#include "imageview/image_view.h"

#include <string>
#include <vector>

class TFakeHost : public IImageViewHost {
public:
    int ParentWidth = 0;
    int ParentHeight = 0;
    bool HasParent = true;
    int Invalidates = 0;
    int Repaints = 0;
    std::vector<TRect> Bounds; // left, top, width, height
    std::vector<TCursor> Cursors;

    void BoundsChanged(int left, int top, int width, int height) override {
        Bounds.push_back(TRect{left, top, width, height});
    }
    bool GetParentSize(int& width, int& height) const override {
        width = ParentWidth;
        height = ParentHeight;
        return HasParent;
    }
    void CursorChanged(TCursor cursor) override { Cursors.push_back(cursor); }
    void VisibleChanged(bool) override {}
    void Invalidate() override { ++Invalidates; }
    void Repaint() override { ++Repaints; }
};

// "left,top,right,bottom".
inline std::string Text(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

// An opaque picture whose pixel (x, y) has red x mod 256, green y mod 256 and blue 128.
inline TBGRABitmap Gradient(int width, int height) {
    TBGRABitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.ScanLine(y)[x] = BGRA(std::uint8_t(x), std::uint8_t(y), 128);
    return picture;
}

// A view with a host whose parent has the given size.
struct TViewFixture {
    explicit TViewFixture(int parentWidth = 0, int parentHeight = 0) {
        Host.ParentWidth = parentWidth;
        Host.ParentHeight = parentHeight;
        Host.HasParent = parentWidth > 0;
        View.SetHost(&Host);
    }
    // Shows the picture and returns the view for chaining.
    TVyxBGRAImageManipulation& Show(const TBGRABitmap& picture) {
        View.SetBitmap(&picture);
        return View;
    }

    TFakeHost Host;
    TVyxBGRAImageManipulation View;
};

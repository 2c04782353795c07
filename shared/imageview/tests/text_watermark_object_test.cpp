#include "core/testing/temp_home.h"
#include "imageview/tests/image_view_fixture.h"
#include "imageview/text_watermark_object.h"
#include "imaging/picture_files.h"

#include <gtest/gtest.h>

namespace {

// A 1000 x 750 picture shown 800 x 600 (1.25 picture pixels per displayed pixel), and a box holding
// a 200 x 100 red watermark.
struct TBoxFixture {
    TBoxFixture() {
        View.SetBounds(0, 0, 800, 600);
        const TBGRABitmap picture = Gradient(1000, 750);
        View.SetBitmap(&picture);
        Box = std::make_unique<TTextAndWatermarkObject>(View, 0, 0);
        Box->WatermarkBitmap = TBGRABitmap(200, 100, BGRA(255, 0, 0));
        Box->SetBounds(100, 100, 160, 80);
    }
    TVyxBGRAImageManipulation View;
    std::unique_ptr<TTextAndWatermarkObject> Box;
};

} // namespace

TEST(TextAndWatermarkObject, IsPlacedBesideThePointWithTheWatermarksDisplayedSize) {
    TVyxBGRAImageManipulation view;
    view.SetBounds(0, 0, 800, 600);
    const TBGRABitmap picture = Gradient(1000, 750);
    view.SetBitmap(&picture);
    const TTextAndWatermarkObject box(view, 20, 30);
    EXPECT_EQ(Text(box.BoundsRect()), "120,130,360,370"); // 300 / 1.25 = 240
    EXPECT_DOUBLE_EQ(box.ScaleX, 1.25);
    EXPECT_EQ(box.Id.size(), 38u);
    EXPECT_EQ(box.Id.front(), '{');
    EXPECT_EQ(box.TextOpacity, 255);
    EXPECT_TRUE(TVyxBGRAImageManipulation::IsEmptyBitmap(box.WatermarkBitmap));
    EXPECT_EQ(Text(box.HandleRect(TTextAndWatermarkObject::HandleRight)), "355,245,365,255");
}

TEST(TextAndWatermarkObject, MovesWithTheMouse) {
    TBoxFixture f;
    f.Box->BeginMove(TPoint{120, 120});
    f.Box->DragTo(TPoint{150, 110});
    f.Box->EndDrag();
    f.Box->DragTo(TPoint{500, 500}); // no drag: nothing happens
    EXPECT_EQ(Text(f.Box->BoundsRect()), "130,90,290,170");
}

TEST(TextAndWatermarkObject, HandlesKeepTheWatermarksRatioUnlessThereIsText) {
    const struct {
        int tag;
        TPoint to; // from (200, 200)
        bool text;
        const char* bounds;
    } cases[] = {
        {TTextAndWatermarkObject::HandleRight, {260, 200}, false, "100,100,320,210"},
        {TTextAndWatermarkObject::HandleTop, {200, 180}, false, "100,80,300,180"},
        {TTextAndWatermarkObject::HandleBottom, {200, 220}, false, "100,100,300,200"},
        {TTextAndWatermarkObject::HandleLeft, {160, 200}, false, "60,100,260,200"},
        {TTextAndWatermarkObject::HandleRight, {260, 200}, true, "100,100,320,180"},
        // Shrinking stops at 10 pixels on the shorter side; a top drag keeps the bottom edge.
        {TTextAndWatermarkObject::HandleTop, {200, 400}, false, "100,170,120,180"},
        {TTextAndWatermarkObject::HandleTop, {200, 400}, true, "100,170,260,180"},
    };
    for (const auto& c : cases) {
        TBoxFixture f;
        if (c.text)
            f.Box->Caption = "Kavenda";
        f.Box->BeginHandleDrag(c.tag, TPoint{200, 200});
        f.Box->DragTo(c.to);
        f.Box->EndDrag();
        EXPECT_EQ(Text(f.Box->BoundsRect()), c.bounds) << c.tag << " " << c.text;
    }
}

TEST(TextAndWatermarkObject, FollowsTheViewsResize) {
    TBoxFixture f;
    f.View.SetBounds(0, 0, 400, 300);
    f.Box->ViewBoundsChanged();
    EXPECT_EQ(Text(f.Box->BoundsRect()), "50,50,130,90");
    EXPECT_DOUBLE_EQ(f.Box->ScaleX, 2.5);
}

TEST(TextAndWatermarkObject, ResultHoldsTheContentAtThePicturesScale) {
    TBoxFixture f;
    const TBGRABitmap plain = f.Box->GetResultBitmap();
    EXPECT_EQ(plain.Width(), 200); // 1.25 x 160
    EXPECT_EQ(plain.Height(), 100);
    EXPECT_EQ(plain.GetPixel(100, 50), BGRA(255, 0, 0));

    f.Box->SetRotation(90); // turned inside the same size
    const TBGRABitmap turned = f.Box->GetResultBitmap();
    EXPECT_EQ(turned.Width(), 200);
    EXPECT_EQ(turned.GetPixel(5, 50).alpha, 0); // the turned watermark is narrower than the box

    // Text and watermark both reach the result.
    f.Box->SetRotation(0);
    f.Box->Caption = "WWWWWWWW";
    f.Box->Font.Height = 40;
    f.Box->FontColor = BGRA(0, 0, 255);
    f.Box->SetWatermarkOpacity(128);
    const TBGRABitmap both = f.Box->GetResultBitmap();
    bool text = false;
    for (int x = 0; x < both.Width(); ++x)
        text = text || both.GetPixel(x, 20).blue > 200;
    EXPECT_TRUE(text);
    EXPECT_GT(both.GetPixel(190, 90).red, 0);

    f.Box->SetWatermarkGreyscale(true);
    const TBGRAPixel grey = f.Box->GetResultBitmap().GetPixel(190, 90);
    EXPECT_EQ(grey.red, grey.green);
}

TEST(TextAndWatermarkObject, LoadsAWatermarkFileAndIgnoresAMissingOne) {
    TTempHome home;
    TBoxFixture f;
    f.Box->LoadWatermarkFile((home.Path() / "absent.png").string(), true);
    EXPECT_EQ(Text(f.Box->BoundsRect()), "100,100,260,180");
    TBGRABitmap mark(100, 50, BGRA(0, 255, 0));
    const std::string file = (home.Path() / "mark.png").string();
    SaveImageToFile(mark, file, 90, "default", 72, 72);
    f.Box->LoadWatermarkFile(file, true);
    EXPECT_EQ(f.Box->WatermarkFile, file);
    EXPECT_EQ(Text(f.Box->BoundsRect()), "100,100,180,140");
    const TBGRABitmap content = f.Box->RenderContent();
    EXPECT_EQ(content.GetPixel(40, 20), BGRA(0, 255, 0));
}

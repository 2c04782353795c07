#include "core/application_exception.h"
#include "core/common_exceptions.h"
#include "core/embedded_resources.h"
#include "core/format.h"
#include "core/init_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

TEST(InitList, RunsInOrderAndFinalisesInReverse) {
    std::vector<std::string> trace;
    {
        TInitList list;
        list.Add("a", [&] { trace.push_back("+a"); }, [&] { trace.push_back("-a"); });
        list.Add("b", [&] { trace.push_back("+b"); });
        list.Add("c", [&] { trace.push_back("+c"); }, [&] { trace.push_back("-c"); });
        EXPECT_TRUE(list.Run());
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"+a", "+b", "+c", "-c", "-a"}));
}

TEST(InitList, AFailingStepUndoesTheStepsBeforeIt) {
    std::vector<std::string> trace;
    TInitList list;
    list.Add("a", [&] { trace.push_back("+a"); }, [&] { trace.push_back("-a"); });
    list.Add("b", [] { throw std::runtime_error("no"); }, [&] { trace.push_back("-b"); });
    list.Add("c", [&] { trace.push_back("+c"); }, [&] { trace.push_back("-c"); });
    EXPECT_FALSE(list.Run());
    EXPECT_EQ(list.FailureText(), "Start-up step \"b\" failed: no");
    list.Finalize();
    EXPECT_EQ(trace, (std::vector<std::string>{"+a", "-a"}));
}

TEST(ApplicationException, EachClassGetsItsReaction) {
    using A = TApplicationExceptionAction;
    const struct {
        std::exception_ptr error;
        A::TShow show;
        std::string text;
        bool stop;
        A::TIcon icon;
    } cases[] = {
        {std::make_exception_ptr(TServerConnectionException("down")), A::ShowErrorPanel, "down", false, A::IconError},
        {std::make_exception_ptr(TIntendedException("cannot combine")), A::ShowMessage, "cannot combine", false,
         A::IconError},
        {std::make_exception_ptr(TInvalidCharactersInPathException()), A::ShowMessage,
         "The selected dirctory name contains invalid characters.\r\n\r\nThis application supports only a subset "
         "of Latin characters.",
         false, A::IconError},
        {std::make_exception_ptr(TIntendedImageProcessorException("quiet")), A::ShowNothing, "", true, A::IconError},
        {std::make_exception_ptr(TIntendedImageProcessorThreadException("tool failed")), A::ShowMessage,
         "tool failed", true, A::IconError},
        {std::make_exception_ptr(TImageProcessorException("bad_alloc")), A::ShowMessage,
         std::string(ImageProcessorErrorMessage).replace(std::string(ImageProcessorErrorMessage).find("%s"), 2,
                                                         "bad_alloc"),
         true, A::IconError},
        {std::make_exception_ptr(std::out_of_range("index 3")), A::ShowMessage,
         std::string(GenericErrorMessage).replace(std::string(GenericErrorMessage).find("%s"), 2, "index 3"), false,
         A::IconExclamation},
    };
    for (const auto& c : cases) {
        const A action = DecideApplicationExceptionAction(c.error, false);
        EXPECT_TRUE(action.LogReport);
        EXPECT_EQ(action.Show, c.show) << action.Report;
        EXPECT_EQ(action.Text, c.text) << action.Report;
        EXPECT_EQ(action.StopPrograms, c.stop) << action.Report;
        EXPECT_EQ(action.Icon, c.icon) << action.Report;
    }
    EXPECT_EQ(DecideApplicationExceptionAction(std::make_exception_ptr(TIntendedException("x")), false)
                  .Report.rfind("Program exception! \r\nStacktrace:\r\n\r\nException class: TIntendedException\r\n"
                                "Message: x\r\n  $",
                                0),
              0u);
    EXPECT_EQ(DecideApplicationExceptionAction(std::make_exception_ptr(TImageProcessorException("x")), false).Height,
              200);
}

TEST(ApplicationException, ImageDimensionAndDestructionAreNotReported) {
    const auto dimension = DecideApplicationExceptionAction(
        std::make_exception_ptr(TCameraImageDimensionException("Camera Image Dimension is not set.")), false);
    EXPECT_TRUE(dimension.ToImageDimensionRoutine);
    EXPECT_FALSE(dimension.LogReport);
    EXPECT_EQ(dimension.Show, TApplicationExceptionAction::ShowNothing);

    const auto destroying = DecideApplicationExceptionAction(std::make_exception_ptr(TIntendedException("x")), true);
    EXPECT_TRUE(destroying.Ignore);
    EXPECT_FALSE(destroying.LogReport);

    // A formatter failure is only logged, even while the main window is being destroyed.
    for (bool windowGoes : {false, true}) {
        const auto format = DecideApplicationExceptionAction(
            std::make_exception_ptr(TFormatError("Format \"%d\" invalid or incompatible with argument")),
            windowGoes);
        EXPECT_FALSE(format.Ignore);
        EXPECT_TRUE(format.LogReport);
        EXPECT_EQ(format.Report,
                  "Format function exception \"Format \"%d\" invalid or incompatible with argument\"");
        EXPECT_EQ(format.Show, TApplicationExceptionAction::ShowNothing);
    }

    const auto unknown = DecideApplicationExceptionAction(std::make_exception_ptr(42), false);
    EXPECT_EQ(unknown.Icon, TApplicationExceptionAction::IconExclamation);
}

namespace {

TBytes ReadSource(const std::string& name) {
    std::ifstream file(std::string(KAVENDA_TEST_SOURCE_DIR) + "/../resources/" + name, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(file), {});
}

} // namespace

TEST(EmbeddedResources, EntriesAreFoundByNameInAnyCaseAndHoldTheFilesBytes) {
    RegisterEmbeddedResources();
    RegisterEmbeddedResources();
    EXPECT_EQ(Resources().Count(), 191u) << "five data files and the painted pictures";

    const TResourceEntry* html = Resources().Find("HTML");
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->Name, "html");
    EXPECT_EQ(html->ValueType, "");
    EXPECT_EQ(html->Data, ReadSource("html.zip"));

    const TResourceEntry* tool = Resources().Find("IMGCAMERATOOLACTIVE", "png");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Name, "imgCameraToolActive");
    const TBytes pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_GT(tool->Data.size(), pngSignature.size());
    EXPECT_TRUE(std::equal(pngSignature.begin(), pngSignature.end(), tool->Data.begin()));

    for (const char* name : {"colorpicker", "rotate"}) {
        ASSERT_NE(Resources().Find(name, "CUR"), nullptr) << name;
    }
    EXPECT_NE(Resources().Find("QuillaneScripts", "JSON"), nullptr);
    EXPECT_NE(Resources().Find("quillane_html"), nullptr);
    EXPECT_NE(Resources().Find("kavenda_icon_editor-20"), nullptr);
    EXPECT_EQ(Resources().Find("imgCameraTool", "CUR"), nullptr);
    EXPECT_EQ(Resources().Find("imgNoSuchTool"), nullptr);
}

TEST(EmbeddedResources, AnEmptyEntryKeepsItsZeroBytes) {
    TResourceList list;
    list.Add("empty", "JSON", TBytes{});
    list.Add("binary", "", TBytes{0x00, 0xff, 0x0d, 0x0a});
    ASSERT_NE(list.Find("EMPTY"), nullptr);
    EXPECT_TRUE(list.Find("EMPTY")->Data.empty());
    EXPECT_EQ(list.Find("binary")->Data, (TBytes{0x00, 0xff, 0x0d, 0x0a}));
}

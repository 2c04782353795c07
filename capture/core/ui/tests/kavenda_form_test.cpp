#include "core/app_paths.h"
#include "core/testing/temp_home.h"
#include "core/ui/kavenda_form.h"
#include "core/ui_model.h"
#include "core/xml_prop_storage.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMainWindow>

namespace {

class TVideoCreatorForm : public TKavendaForm {
    Q_OBJECT
public:
    TVideoCreatorForm() { resize(200, 100); }
};

// A window that keeps one more property.
class TOptionsForm : public TKavendaForm {
    Q_OBJECT
public:
    TOptionsForm() {
        auto* box = new QCheckBox(this);
        box->setObjectName("chbOption");
        resize(200, 100);
    }
    std::string GetPropStorageProperties() const override {
        return TKavendaForm::GetPropStorageProperties() + ";chbOption.Checked";
    }
    QCheckBox* Option() const { return findChild<QCheckBox*>("chbOption"); }
};

class KavendaForm : public ::testing::Test {
protected:
    void SetUp() override {
        InitUIModel();
        main_.setGeometry(100, 100, 800, 600);
        main_.show();
    }
    void TearDown() override { FinalizeUIModel(); }

    QPoint MainCentre() const { return main_.frameGeometry().center(); }

    TTempHome home_;
    QMainWindow main_;
};

} // namespace

TEST_F(KavendaForm, OpensCentredFirstAndWherePutAfterwardsUnderItsClassNode) {
    UIModel()->StoreWindowsPosition = true;
    {
        auto form = CreateForm<TVideoCreatorForm>();
        form->show();
        EXPECT_EQ(form->frameGeometry().center(), MainCentre());
        form->move(30, 40);
        form->close();
    }
    TXMLPropStorage stored;
    stored.SetFileName(GetAppSettingsFileName());
    stored.SetRootNodePath("TVideoCreatorForm");
    stored.Restore();
    EXPECT_EQ(stored.ReadInteger("VideoCreatorForm_Left", -1), 30);
    EXPECT_EQ(stored.ReadInteger("VideoCreatorForm_Top", -1), 40);

    auto again = CreateForm<TVideoCreatorForm>();
    again->show();
    EXPECT_EQ(again->pos(), QPoint(30, 40));
}

TEST_F(KavendaForm, WithoutStoreWindowsPositionItAlwaysOpensCentred) {
    UIModel()->StoreWindowsPosition = true;
    {
        auto form = CreateForm<TVideoCreatorForm>();
        form->show();
        form->move(30, 40);
        form->close();
    }
    UIModel()->StoreWindowsPosition = false;
    auto form = CreateForm<TVideoCreatorForm>();
    form->show();
    EXPECT_EQ(form->frameGeometry().center(), MainCentre());
}

TEST_F(KavendaForm, AnAddedPropertyIsKeptUnderTheSameNode) {
    {
        auto form = CreateForm<TOptionsForm>();
        form->show();
        form->Option()->setChecked(true);
        form->close();
    }
    TXMLPropStorage stored;
    stored.SetFileName(GetAppSettingsFileName());
    stored.SetRootNodePath("TOptionsForm");
    stored.Restore();
    EXPECT_EQ(stored.ReadString("chbOption_Checked", ""), "True");
    EXPECT_TRUE(stored.HasValue("OptionsForm_Top"));

    auto again = CreateForm<TOptionsForm>();
    EXPECT_TRUE(again->Option()->isChecked());
}

TEST_F(KavendaForm, AWindowShownWithoutCreateFormIsSetUpByItsFirstShowing) {
    TVideoCreatorForm form;
    EXPECT_EQ(form.PropStorage(), nullptr);
    form.show();
    ASSERT_NE(form.PropStorage(), nullptr);
    EXPECT_EQ(form.PropStorage()->RootNodePath(), "TVideoCreatorForm");
    EXPECT_EQ(form.frameGeometry().center(), MainCentre());
}

#include "kavenda_form_test.moc"

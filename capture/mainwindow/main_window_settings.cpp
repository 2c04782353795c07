#include "mainwindow/main_window_settings.h"

#include "camera/network_cameras.h"
#include "core/check_new_version.h"
#include "core/date_time_format.h"
#include "core/file_utils.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/message_box.h"
#include "core/resource_strings.h"
#include "core/shipped_files.h"
#include "core/text_helpers.h"
#include "core/tool_run.h"
#include "core/translations.h"
#include "core/ui_model.h"
#include "core/xml_prop_storage.h"
#include "imaging/image_handler.h"
#include "publish/tessivar_account_key.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

// Files saved by versions before this one kept a video-recording end delay that no longer applies.
constexpr const char* EndDelayMigrationVersion = "3.0.8";

std::string BooleanText(bool value) {
    return value ? "True" : "False";
}

std::optional<long long> ParseInteger(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

constexpr TResourceString rsSettingsCorrupted{
    "mainunit.rssettingscorrupted",
    "Your application settings file is corrupted:\r\n\r\n%s\r\n\r\nNew settings file will be created with "
    "default values."};

} // namespace

bool TMainWindowSettings::ReadBoolean(const std::string& text, bool defaultValue) {
    const std::string lower = LowerCase(text);
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    if (const std::optional<long long> number = ParseInteger(text)) {
        return *number != 0;
    }
    return defaultValue;
}

TMainWindowSettings::TMainWindowSettings(TUIModel& model, TMainWindowSettingsState& state)
    : model_(model), state_(state) {
    BuildTable();
}

void TMainWindowSettings::BuildTable() {
    TUIModel& m = model_;
    TMainWindowSettingsState& st = state_;
    auto text = [this](std::string key, std::string defaultValue, std::function<std::string()> get,
                       std::function<void(const std::string&)> set) {
        entries_.push_back(TEntry{[=](const TXMLPropStorage& s) { set(s.ReadString(key, defaultValue)); },
                                  [=](TXMLPropStorage& s) { s.WriteString(key, get()); }});
    };
    auto integer = [this](std::string key, std::function<int()> defaultValue, std::function<int()> get,
                          std::function<void(int)> set) {
        entries_.push_back(TEntry{[=](const TXMLPropStorage& s) { set(s.ReadInteger(key, defaultValue())); },
                                  [=](TXMLPropStorage& s) { s.WriteInteger(key, get()); }});
    };
    auto fixed = [](int value) { return [value] { return value; }; };
    auto boolean = [this](std::string key, bool defaultValue, std::function<bool()> get,
                          std::function<void(bool)> set) {
        entries_.push_back(
            TEntry{[=](const TXMLPropStorage& s) { set(ReadBoolean(s.ReadString(key, ""), defaultValue)); },
                   [=](TXMLPropStorage& s) { s.WriteString(key, BooleanText(get())); }});
    };
    // A do-not-show flag of the settings list: read leniently, kept as "-1" or "0", written as kept.
    auto flag = [this, &m](std::string key, bool defaultValue) {
        entries_.push_back(TEntry{
            [=, &m](const TXMLPropStorage& s) {
                SetSettingValue(m.Switches, key, ReadBoolean(s.ReadString(key, ""), defaultValue) ? "-1" : "0");
            },
            [=, &m](TXMLPropStorage& s) { s.WriteString(key, GetSettingValue(m.Switches, key)); }});
    };

    text("ApplicationPicturesPath", "", [&m] { return m.ApplicationPicturesPath(); },
         [&m](const std::string& v) { m.SetApplicationPicturesPath(v); });
    text("PictureExplorerPath", "", [&m] { return m.PictureExplorerPath(); },
         [&m](const std::string& v) {
             try {
                 m.SetPictureExplorerPath(v);
             } catch (const std::exception& error) {
                 Log(nullptr, "Stored picture explorer path not used: " + std::string(error.what()));
             }
         });
    text("ApplicationLanguage", "en", [&m] { return m.ApplicationLanguage(); },
         [&m](const std::string& v) { m.SetApplicationLanguage(v); });
    flag("OpenPicturePreview", false);
    flag("PictureSizeWarning", true);
    integer("StandbyTime", fixed(1800), [&m] { return m.StandbyTime; }, [&m](int v) { m.StandbyTime = v; });
    boolean("UseStandby", true, [&m] { return m.UseStandby; }, [&m](bool v) { m.UseStandby = v; });
    integer("LiveViewGridSize", fixed(1), [&m] { return m.LiveViewGridSize(); },
            [&m](int v) { m.SetLiveViewGridSize(v); });
    integer("LiveViewSpeed", fixed(500), [&m] { return m.LiveViewSpeed(); },
            [&m](int v) { m.SetLiveViewSpeed(v); });
    // Size and delay go to the model together.
    entries_.push_back(TEntry{
        [&m](const TXMLPropStorage& s) {
            m.SetCameraMultiFocus(s.ReadInteger("CameraMultiFocusStepSize", 2),
                                  s.ReadInteger("CameraMultiFocusStepDelay", 200));
        },
        [&m](TXMLPropStorage& s) {
            s.WriteInteger("CameraMultiFocusStepSize", m.CameraMultiFocusStepSize());
            s.WriteInteger("CameraMultiFocusStepDelay", m.CameraMultiFocusStepDelay());
        }});
    integer("LiveViewQuality", fixed(1), [&m] { return m.LiveViewQuality; },
            [&m](int v) { m.LiveViewQuality = v; });
    integer("LiveView360Mode", fixed(0), [&m] { return m.LiveView360Mode; },
            [&m](int v) { m.LiveView360Mode = v; });
    text("PictureBackgroundColor", "255,255,255,255", [&m] { return m.PictureBackgroundColor(); },
         [&m](const std::string& v) { m.SetPictureBackgroundColor(v); });
    integer("PictureBrowserThumbnailSize", fixed(6), [&m] { return m.PictureBrowserThumbnailSize(); },
            [&m](int v) { m.SetPictureBrowserThumbnailSize(v); });
    text("JPGCompressionQuality", "95", [&m] { return m.GetJPGCompressionQuality(); },
         [&m](const std::string& v) { m.SetJPGCompressionQuality(v); });
    text("PNGCompressionLevel", "default", [&m] { return m.PNGCompressionLevel(); },
         [&m](const std::string& v) { m.SetPNGCompressionLevel(v); });
    text("PictureBrowserHistory", "", [&m] { return CommaText(m.PictureBrowserHistory); },
         [&m](const std::string& v) { m.PictureBrowserHistory = SplitCommaText(v); });
    text("PlatformLightsState", "", [&m] { return m.PlatformLightsState(); },
         [&m, &st](const std::string& v) {
             m.SetPlatformLightsState(v);
             st.InitialLightsState = v;
         });
    flag("ShowMacCanonWarning", true);
    integer("DefaultDPIValue", [&m] { return m.DefaultDPIValue(); }, [&m] { return m.DefaultDPIValue(); },
            [&m](int v) { m.SetDefaultDPIValue(v); });
    integer("PlatformRotationTime", fixed(0), [&m] { return m.PlatformRotationTime; },
            [&m](int v) { m.PlatformRotationTime = v; });
    integer("VideoRecordingEndDelay", fixed(0), [&m] { return m.VideoRecordingEndDelay; },
            [&m](int v) { m.VideoRecordingEndDelay = v; });
    integer("NextPlatformStepDelayTime", fixed(0), [&m] { return m.NextPlatformStepDelayTime(); },
            [&m](int v) { m.SetNextPlatformStepDelayTime(v); });
    text("LicenseAgreed", "", [&st] { return st.LicenseAgreed; },
         [&st](const std::string& v) { st.LicenseAgreed = v; });
    text("YouTubeRefreshToken", "", [&m] { return m.YouTubeRefreshToken; },
         [&m](const std::string& v) { m.YouTubeRefreshToken = v; });
    flag("ShowPresetWindow", true);
    integer("ImageProcessorThreadPriority", fixed(2), [&m] { return m.ImageProcessorThreadPriority(); },
            [&m](int v) { m.SetImageProcessorThreadPriority(v); });
    integer("ImageProcessorThreadMaxCount", fixed(3), [&m] { return m.ImageProcessorThreadMaxCount(); },
            [&m](int v) { m.SetImageProcessorThreadMaxCount(v); });
    integer("ImageProcessorCommandsMaxCount", fixed(10), [&m] { return m.ImageProcessorCommandsMaxCount(); },
            [&m](int v) { m.SetImageProcessorCommandsMaxCount(v); });
    // The largest picture any reader of this program and of the tools it starts decodes.
    integer("MaxDecodedMegapixels", fixed(int(DefaultMaxDecodedPixels / 1000000)),
            [] { return int(MaxDecodedPixels() / 1000000); },
            [](int v) { SetMaxDecodedPixels(std::uint64_t(std::max(v, 1)) * 1000000); });
    boolean("PreserveTempImages", false, [&m] { return m.PreserveTempImages; },
            [&m](bool v) { m.PreserveTempImages = v; });
    integer("CliporaFSAccuracy", fixed(2), [&m] { return m.CliporaFSAccuracy; },
            [&m](int v) { m.CliporaFSAccuracy = v; });
    boolean("FSUseGPU", true, [&m] { return m.FSUseGPU; },
            [&m](bool v) {
                m.FSUseGPU = v;
                m.OstrivaneProperties.FSUseGPU = v;
            });
    boolean("StoreWindowsPosition", false, [&m] { return m.StoreWindowsPosition; },
            [&m](bool v) { m.StoreWindowsPosition = v; });
    boolean("ShowOtherHiddenForms", false, [&m] { return m.ShowOtherHiddenForms; },
            [&m](bool v) { m.ShowOtherHiddenForms = v; });
    boolean("PresentationPicturesInCurrentDir", false, [&m] { return m.PresentationPicturesInCurrentDir; },
            [&m](bool v) { m.PresentationPicturesInCurrentDir = v; });
    // The background-removal record: its eight fields replaced, then stored with one call.
    entries_.push_back(TEntry{
        [&m](const TXMLPropStorage& s) {
            TBackgroundRemovalParams p = m.BackgroundRemovalParams();
            p.Product = static_cast<TBackgroundRemovalProduct>(s.ReadInteger("CliporaProduct", 0));
            p.UseDefaultParams = ReadBoolean(s.ReadString("CliporaUseDefaultParams", ""), true);
            p.Opacity = s.ReadInteger("CliporaOpacity", -1);
            p.Density = s.ReadInteger("CliporaDensity", -1);
            p.Smooth = s.ReadInteger("CliporaSmooth", 2);
            p.HDetector = ReadBoolean(s.ReadString("CliporaHDetector", ""), true);
            p.Mode = static_cast<TBackgroundRemovalMode>(s.ReadInteger("CliporaMode", 1));
            p.ExtraParams = s.ReadString("Clipora2ExtraParams", "");
            m.SetBackgroundRemovalParams(p);
        },
        [&m](TXMLPropStorage& s) {
            const TBackgroundRemovalParams& p = m.BackgroundRemovalParams();
            s.WriteInteger("CliporaProduct", p.Product);
            s.WriteString("CliporaUseDefaultParams", BooleanText(p.UseDefaultParams));
            s.WriteInteger("CliporaOpacity", p.Opacity);
            s.WriteInteger("CliporaDensity", p.Density);
            s.WriteInteger("CliporaSmooth", p.Smooth);
            s.WriteString("CliporaHDetector", BooleanText(p.HDetector));
            s.WriteInteger("CliporaMode", p.Mode);
            s.WriteString("Clipora2ExtraParams", p.ExtraParams);
        }});
    text("TessivarURL", DefaultTessivarURL, [&m] { return m.TessivarURL; },
         [&m](const std::string& v) { m.TessivarURL = v.empty() ? DefaultTessivarURL : v; });
    // The window: maximised, or the normal bounds; a maximised window keeps the last normal bounds.
    entries_.push_back(TEntry{
        [&st](const TXMLPropStorage& s) {
            TWindowPlacement& p = st.Placement;
            p.Maximized = ReadBoolean(s.ReadString("KavendaMaximized", ""), false);
            p.Top = s.ReadInteger("Kavenda.Top", 100);
            p.Left = s.ReadInteger("Kavenda.Left", 100);
            p.Width = s.ReadInteger("Kavenda.Width", MainWindowMinWidth);
            p.Height = s.ReadInteger("Kavenda.Height", MainWindowMinHeight);
        },
        [&st](TXMLPropStorage& s) {
            const TWindowPlacement& p = st.Placement;
            s.WriteString("KavendaMaximized", BooleanText(p.Maximized));
            if (!p.Maximized) {
                s.WriteInteger("Kavenda.Top", p.Top);
                s.WriteInteger("Kavenda.Left", p.Left);
                s.WriteInteger("Kavenda.Width", p.Width);
                s.WriteInteger("Kavenda.Height", p.Height);
            }
        }});
    entries_.push_back(TEntry{
        [this](const TXMLPropStorage& s) {
            for (const TShortcutBinding& binding : Shortcuts) {
                const std::string value = s.ReadString("shk_" + binding.ActionName, "");
                if (!value.empty() && binding.Set) {
                    binding.Set(value);
                }
            }
        },
        [this](TXMLPropStorage& s) {
            for (const TShortcutBinding& binding : Shortcuts) {
                s.WriteString("shk_" + binding.ActionName, binding.Get ? binding.Get() : std::string());
            }
        }});
    text("DefaultSerieFolderPrefix", "Serie", [&m] { return m.DefaultSerieFolderPrefix(); },
         [&m](const std::string& v) { m.SetDefaultSerieFolderPrefix(v); });
    text("DefaultSuperFocusFolderPrefix", "SuperFocus", [&m] { return m.DefaultSuperFocusFolderPrefix(); },
         [&m](const std::string& v) { m.SetDefaultSuperFocusFolderPrefix(v); });
    text("DefaultPhotoPrefix", "Photo", [&m] { return m.DefaultPhotoPrefix(); },
         [&m](const std::string& v) { m.SetDefaultPhotoPrefix(v); });
    text("DefaultVideoPrefix", "Video", [&m] { return m.DefaultVideoPrefix(); },
         [&m](const std::string& v) { m.SetDefaultVideoPrefix(v); });
    // The web presentation creator; a folder name the user typed is kept as the fixed name.
    entries_.push_back(TEntry{
        [&st](const TXMLPropStorage& s) {
            TPresentationSettings& q = st.Presentation;
            q.CheckBox1360 = ReadBoolean(s.ReadString("Quillane.CheckBox1360", ""), false);
            q.CheckBoxOrig = ReadBoolean(s.ReadString("Quillane.CheckBoxOrig", ""), false);
            q.DirectoryName = s.ReadString("Quillane.DirectoryName", "");
            q.Width = s.ReadInteger("Quillane.Width", 500);
            q.SingleTurnTime = s.ReadString("Quillane.SingleTurnTime", "");
            q.AutoLoad = s.ReadString("Quillane.AutoLoad", "");
            q.AutoSpin = s.ReadString("Quillane.AutoSpin", "");
            q.BounceX = s.ReadString("Quillane.bounceX", "");
        },
        [&st](TXMLPropStorage& s) {
            const TPresentationSettings& q = st.Presentation;
            s.WriteString("Quillane.CheckBox1360", q.CheckBox1360 ? "-1" : "0");
            s.WriteString("Quillane.CheckBoxOrig", q.CheckBoxOrig ? "-1" : "0");
            if (!q.DirectoryName.empty()) {
                s.WriteString("Quillane.DirectoryName", "QUILLANE_Presentation");
            }
            s.WriteInteger("Quillane.Width", q.Width);
            s.WriteString("Quillane.SingleTurnTime", q.SingleTurnTime);
            s.WriteString("Quillane.AutoLoad", q.AutoLoad);
            s.WriteString("Quillane.AutoSpin", q.AutoSpin);
            s.WriteString("Quillane.bounceX", q.BounceX);
        }});
    // The automatic crop and the focus-stacking tool: each field from its key, the current value by default.
    struct TIntegerField {
        const char* Key;
        std::int32_t* Field;
    };
    auto fields = [this](std::function<std::vector<TIntegerField>()> list) {
        entries_.push_back(TEntry{[list](const TXMLPropStorage& s) {
                                      for (const TIntegerField& f : list()) {
                                          *f.Field = s.ReadInteger(f.Key, *f.Field);
                                      }
                                  },
                                  [list](TXMLPropStorage& s) {
                                      for (const TIntegerField& f : list()) {
                                          s.WriteInteger(f.Key, *f.Field);
                                      }
                                  }});
    };
    fields([&m] {
        TAutoCropSettings& a = m.AutoCrop;
        return std::vector<TIntegerField>{{"AutoCrop.Border", &a.Border},
                                          {"AutoCrop.Padding", &a.Padding},
                                          {"AutoCrop.Diameter", &a.Diameter},
                                          {"AutoCrop.Contrast", &a.Contrast},
                                          {"AutoCrop.DiffLight", &a.DiffLight}};
    });
    fields([&m] {
        TOstrivaneProperties& o = m.OstrivaneProperties;
        return std::vector<TIntegerField>{{"SuperFocus.Mode", &o.Mode},
                                          {"SuperFocus.NoiseLevel", &o.NoiseLevel},
                                          {"SuperFocus.DetailSize", &o.DetailSize},
                                          {"SuperFocus.DetailFilter", &o.DetailFilter},
                                          {"SuperFocus.MinIslandSize", &o.MinIslandSize},
                                          {"SuperFocus.PyramidForeground", &o.PyramidForeground},
                                          {"SuperFocus.PyramidBrightness", &o.PyramidBrightness},
                                          {"SuperFocus.PyramidBackground", &o.PyramidBackground},
                                          {"SuperFocus.PyramidLevelNumber", &o.PyramidLevelNumber},
                                          {"SuperFocus.PyramidNoiseLevel", &o.PyramidNoiseLevel},
                                          {"SuperFocus.Contrast_delta", &o.ContrastDelta}};
    });
    text("SelectedMPPresetID", "", [&m] { return m.SelectedMPPresetID; },
         [&m](const std::string& v) { m.SelectedMPPresetID = v; });
    integer("CameraVendor", fixed(cvNone), [&m] { return static_cast<int>(m.CameraVendor); },
            [&m](int v) { m.CameraVendor = v == cvCanon || v == cvNikon ? static_cast<TCameraVendor>(v) : cvNone; });
    // Read, never written: the update server's and the information package's overrides, and the
    // network addresses of the user's camera bodies.
    entries_.push_back(TEntry{[](const TXMLPropStorage& s) {
                                  SetNetworkCameras(s.ReadString("PtpIpCameras", ""));
                                  if (const std::string url = s.ReadString("CheckNewVersionURL", ""); !url.empty()) {
                                      SetUpdateServerAddress(url);
                                  }
                                  if (const std::string key = s.ReadString("HTMLInfoPackageKey", ""); !key.empty()) {
                                      SetHTMLInfoPackageKey(key);
                                  }
                              },
                              [](TXMLPropStorage&) {}});
    text("TopPresetGroupList", "", [&st] { return st.TopPresetGroupList; },
         [&st](const std::string& v) { st.TopPresetGroupList = v; });
    text("TopPresetGroup", "", [&st] { return st.TopPresetGroup; },
         [&st](const std::string& v) { st.TopPresetGroup = v; });
}

void TMainWindowSettings::Restore(TXMLPropStorage& storage) {
    if (!storage.Restore()) {
        throw TSettingsFileException(storage.ErrorText());
    }
    // The version migration: files of versions before 3.0.8 lose their video-recording end delay.
    const std::string stored = storage.ReadString("AppVersion", "");
    if (stored.empty() || GetNewerVersion(stored, EndDelayMigrationVersion) == EndDelayMigrationVersion) {
        storage.WriteString("VideoRecordingEndDelay", "");
    }
    for (const TEntry& entry : entries_) {
        entry.Restore(storage);
    }
}

void TMainWindowSettings::Save(TXMLPropStorage& storage) {
    storage.WriteString("AppVersion", SettingsAppVersion);
    for (const TEntry& entry : entries_) {
        entry.Save(storage);
    }
    storage.Save();
}

bool RestoreMainWindowSettings(TMainWindowSettings& settings, const std::string& fileName) {
    TXMLPropStorage storage;
    storage.SetFileName(fileName);
    storage.SetRootNodePath(MainWindowSettingsRoot);
    try {
        settings.Restore(storage);
        return true;
    } catch (const TSettingsFileException& error) {
        Log(nullptr, error.what());
        AppMessageBox(FORMAT(rsSettingsCorrupted.Text(), error.what()), std::string(), MB_ICONEXCLAMATION, false);
        const std::string stem = (std::filesystem::path(fileName).parent_path() /
                                  std::filesystem::path(fileName).stem())
                                     .string();
        const std::string aside =
            FORMAT("%s_%s.xml", stem, FormatDateTime("YYYYMMDD_HHMMSS", std::chrono::system_clock::now()));
        if (RenameNoReplace(fileName, aside)) {
            std::error_code ignored;
            std::filesystem::remove(fileName, ignored);
        }
        return false;
    }
}

std::string StoredApplicationLanguage(const std::string& fileName) {
    TXMLPropStorage storage;
    storage.SetFileName(fileName);
    storage.SetRootNodePath(MainWindowSettingsRoot);
    const std::string language = storage.Restore() ? storage.ReadString("ApplicationLanguage", "") : "";
    return language.empty() ? GetDefaultLanguageCode() : language;
}

void SaveMainWindowSettings(TMainWindowSettings& settings, const std::string& fileName) {
    TXMLPropStorage storage;
    storage.SetFileName(fileName);
    storage.SetRootNodePath(MainWindowSettingsRoot);
    try {
        // What the file holds is read first, so that the values no main-window code reads stay.
        storage.Restore();
        settings.Save(storage);
    } catch (const std::exception& error) {
        Log(nullptr, std::string("Saving the settings failed: ") + error.what());
        throw;
    }
}

// The host's start: the program entry with its command line and environment, and the two exported entries
// that run the whole host inside an application object.
#pragma once

#include <QString>

#include <opencv2/core.hpp>

#include <memory>

class FilterHostManager;
class QApplication;
class QQmlApplicationEngine;

namespace FilterHost {

// Set (to anything) by the host's smoke test: the main window closes once the picture has loaded.
inline constexpr char CloseAfterLoadVariable[] = "FILTRANO_CLOSE_AFTER_LOAD";

// The program entry: checks the command line, prepares the environment and the current folder, and runs
// filterHost. Returns 0 after the main window has closed.
int programEntry(int argc, char** argv);

// Without a working OpenGL the window is drawn by Qt Quick's software renderer instead of failing to
// start; a renderer chosen in "QT_QUICK_BACKEND" is kept.
void useSoftwareRenderingWithoutOpenGl();

// The plug-in manager's steps of filterHost up to the event loop: the window is shown with every plug-in
// panel in place and the default filter chosen. The caller runs the loop and destroys the engine, then the
// manager.
std::unique_ptr<FilterHostManager> startHost(QApplication* application, QQmlApplicationEngine* engine,
                                             const QString& languageCode, const QString& settingsPath,
                                             const QString& imagePath, const QString& defaultPluginId);

// The home folder as "HOMEPATH" holds it: without the drive ("C:") and with backslashes.
QString homePathOf(QString home);

} // namespace FilterHost

// Runs the host in the caller's application and engine: the plug-in manager's steps, then the event loop.
// The matrix is accepted and never read. Destroys the engine (which the caller made with new) and the
// manager before it returns the event loop's result.
extern "C" Q_DECL_EXPORT int filterHost(QApplication* application, QQmlApplicationEngine* engine,
                                        const QString& languageCode, const QString& settingsPath,
                                        const QString& imagePath, cv::Mat* image, const QString& defaultPluginId);

// Builds its own application and engine and runs filterHost; the old-style picture may be null.
extern "C" Q_DECL_EXPORT int kvFiltranoHost(const char* languageCode, const char16_t* settingsPath,
                                            const char16_t* imagePath, void* image);

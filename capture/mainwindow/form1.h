// The capture program's main window. For now an empty window that carries the caption by which a later
// start finds it, and the application's exception handler.
#pragma once

#include <QMainWindow>

#include <exception>

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The handler of every uncaught exception: logs and shows it by its class.
    void HandleApplicationException(const std::exception_ptr& error);
    // Shows Text in the error panel, coloured by Kind (16: error); it hides itself again.
    void ShowErrorPanel(const QString& text, int kind);

    static constexpr int ErrorPanelKindError = 16;
    static constexpr int ErrorPanelTimeout = 10000; // ms

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    // The first showing of the window.
    void FormShow();
    // A picture size was needed before the camera reported one.
    void CameraImageDimensionNotSet() {}

    bool destroying_ = false;
    bool shown_ = false;
};

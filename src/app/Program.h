#pragma once
// The program as its entry runs it: the user's data, the windows that show it, and the start once the main
// window is on screen (market history, the first pre-calculation, the resume of an unfinished test). The
// entry, the window tests and the benchmarks build it alike.
#include "app/StartUp.h"
#include "scoring/ProgramData.h"

#include <memory>

class TfrmMain;

class TProgram {
public:
    TProgram();
    ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    TfrmMain& mainWindow() const { return *main_; }
    TProgramData& data() { return data_; }
    // Shows the main window; the start follows once it is on screen.
    void show();

private:
    // The start: history, the pair offered, the unfinished test or the START page, the score board's page.
    void start();
    TStartUp::Needs startUpNeeds();

    TProgramData data_;
    std::unique_ptr<TfrmMain> main_;
    TStartUp startUp_;
};

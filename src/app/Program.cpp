#include "app/Program.h"

#include "app/MainForm.h"
#include "app/ProgramObjects.h"

TProgram::TProgram() : main_(createProgramWindows(data_)), startUp_(startUpNeeds()) {
    main_->onFirstShown = [this] { start(); };
    // A quit while the demo history is written asks its writer to stop; the program ends once it has.
    main_->stopStart = [this] {
        if (!startUp_.makingDemo()) {
            return false;
        }
        startUp_.requestQuit();
        return true;
    };
}

TProgram::~TProgram() {
    main_->onFirstShown = nullptr;
    main_->stopStart = nullptr;
    releaseProgramWindows(main_);
}

void TProgram::show() {
    main_->show();
}

TStartUp::Needs TProgram::startUpNeeds() {
    TfrmMain* window = main_.get();
    return {window, [window] { window->openImport(); }, &data_,
            [window](bool enabled) { window->enableInput(enabled); },
            [window](QWidget* other) { window->shareQuit(other); }};
}

void TProgram::start() {
    if (!main_->readyToStart()) {
        return;
    }
    if (!startUp_.prepareHistory()) {
        main_->endStart(); // nothing was changed: score.txt and config.txt stay as they are
        return;
    }
    main_->offerReadyPairs();
    startUp_.resumeOrStart([this] { main_->showStartPage(); });
    main_->startDone();
}

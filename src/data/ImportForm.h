#pragma once
// The import window "履歴の読み込み": the user's own one-minute history (CSV, TXT or ZIP files) becomes
// the source history of its pairs. Each file shows the pair told from its name (chosen from a list where
// the name tells none), its format and rows; the source's clock is chosen from named zones, with a preview
// of the first and last bar in the program's time, and the format is told from the file's rows or chosen
// by hand. The files are added to a pair's imported history unless "置き換える" is checked (asked again
// with the months that would be lost). The import runs on a worker thread with progress per file; Cancel
// leaves the pair in progress as it was. The window then stays open with what each file gave until the
// user closes it.
#include "data/HistoryImport.h"
#include "domain/Pair.h"

#include <QDialog>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

struct TImportRun;
class TPairStates;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

class TfrmImport : public QDialog {
    Q_OBJECT
public:
    // `states` is told of every pair the import writes and says which of them are ready.
    explicit TfrmImport(TPairStates& states, QWidget* parent = nullptr);

    // Adds files, and the CSV, TXT and ZIP files of folders, to the list (a file already listed is not
    // added again).
    void addFiles(const QStringList& paths);
    // Empties the list for the next opening.
    void clearFiles();
    // The pairs the last run imported, in serial order.
    const std::vector<TPair>& importedPairs() const { return imported_; }
    // The zone name of the clock chosen ("EST", "broker", "GMT", a tz database zone).
    QString sourceZoneName() const;

    void btnImportClick();
    void btnAddFilesClick();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    TPairStates& states_;
    struct FileRow {
        QString path;
        QString format;
        TImportFileInfo info;
    };

    // The controls (tests find them by these object names).
    QTableWidget* tblFiles;
    QPushButton* btnAddFiles;
    QPushButton* btnRemoveFile;
    QComboBox* cbxSourceZone;
    QCheckBox* chkReplace;
    QLineEdit* edtZone;
    QLabel* lblPreview;
    QProgressBar* pbrImport;
    QLabel* lblStatus;
    QPlainTextEdit* txtProblems;
    QPushButton* btnImport;
    QPushButton* btnCancel;

    void updatePreview();
    void updateImportEnabled();
    // The pair chosen in row `row`, or none.
    std::optional<TPair> pairOfRow(int row) const;
    // The format chosen in row `row` (Auto when none is).
    int formatOfRow(int row) const;
    // What the last run did, in words, for the summary box.
    QString describeRun(const TImportRun& run) const;
    // Which pairs brought in are pre-calculated and can be tested, and which are not (a stopped or failed
    // pre-calculation), with what to do.
    QString readinessText() const;

    std::vector<FileRow> files_;
    std::vector<TPair> imported_;
    bool running_ = false;
    std::atomic<bool> cancelRequested_ = false;
    bool zoneChosenByUser_ = false;
};

// The one import window of the program.
extern TfrmImport* frmImport;

/*
 * A dialog where the user lists history files, sets each file's pair and format, picks the clock
 * the data was written in and starts the import and pre-calculation while the window keeps
 * painting. files_ and the rows of tblFiles stay aligned index by index: addFiles appends to both,
 * and removal erases the same index from both. running_ and imported_ decide which controls work,
 * always through updateImportEnabled. A finished run's summary stays in the window until new files
 * are added, which clears it first.
 */
#include "data/ImportForm.h"

#include "data/ConversionTable.h"
#include "data/ExtractorForm.h"
#include "data/HistoricalData.h"
#include "data/HistoryImport.h"
#include "data/ImportFlow.h"
#include "data/PairList.h"
#include "data/PairStates.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/Dialogs.h"
#include "platform/WorkerThread.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <map>

TfrmImport* frmImport = nullptr;

namespace {
// The clocks a user picks from: a text to read and the zone's name.
struct ZoneChoice {
    // A translation key, passed through tr when the list is filled.
    const char* text;
    // Stored as the entry's data and read back by sourceZoneName; the empty one marks the entry
    // whose name is typed into edtZone.
    const char* zone;
};
// The order matters: otherZone indexes the last entry, and addFiles finds a format's usual zone
// among these names with findData.
constexpr ZoneChoice zoneChoices[] = {
    {QT_TRANSLATE_NOOP("TfrmImport", "GMT / UTC (Dukascopy など)"), "GMT"},
    {QT_TRANSLATE_NOOP("TfrmImport", "MetaTrader の業者時刻 (冬 UTC+2、夏 UTC+3)"), "broker"},
    {QT_TRANSLATE_NOOP("TfrmImport", "ニューヨーク時間 (夏時間あり)"), "America/New_York"},
    {QT_TRANSLATE_NOOP("TfrmImport", "EST (UTC−5、夏時間なし: HistData)"), "EST"},
    {QT_TRANSLATE_NOOP("TfrmImport", "日本時間"), "Asia/Tokyo"},
    {QT_TRANSLATE_NOOP("TfrmImport", "そのほかのゾーン (tz データベースの名前)"), ""},
};
// The position of the empty-zone entry in zoneChoices; it must move if that entry moves.
constexpr int otherZone = 5;

// The formats a user picks from, in the order of ImportFormat after Auto.
constexpr ImportFormat formatChoices[] = {ImportFormat::HistData, ImportFormat::MetaTrader, ImportFormat::Dukascopy,
                                          ImportFormat::Generic};

// Takes a minute stamp in the program's time and prints it as "YYYY-MM-DD hh:mm".
QString minuteText(std::int32_t stamp) {
    const TCalendarTime t = decodeDateTime(minuteToDateTime(stamp));
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
}

// A list delegate rather than the style's menu-like one, which shows the current entry white on the
// program's cream.
void readableList(QComboBox* combo) {
    // The combo is the delegate's parent, so the delegate is deleted with it.
    combo->setItemDelegate(new QStyledItemDelegate(combo));
}

// A format as the user knows it (the tool's names are lower case).
QString formatText(ImportFormat format) {
    // Generic and any other value, Auto included, fall to the default label.
    switch (format) {
    case ImportFormat::HistData:
        return QStringLiteral("HistData");
    case ImportFormat::MetaTrader:
        return QStringLiteral("MetaTrader");
    case ImportFormat::Dukascopy:
        return QStringLiteral("Dukascopy");
    default:
        return QCoreApplication::translate("TfrmImport", "一般 (YYYY-MM-DD)");
    }
}

// An engine's message as a sentence: it begins with a capital letter.
QString sentence(const std::string& text) {
    // Only the first character is raised, e.g. "no rows" becomes "No rows"; an empty text is
    // returned unchanged.
    QString s = QString::fromStdString(text);
    if (!s.isEmpty()) {
        s[0] = s[0].toUpper();
    }
    return s;
}

// A refused row's reason as the engine gives it ("file:line: reason", in English), in the window's
// language: "file:line: " stays, the reason is said again.
// A refused row in the window's language: "file:line: why".
QString problemText(const TRefusedRow& row) {
    // Only the roundsToZero, tooLargeForPoint and notANumber reasons use the detail.
    const QString detail = QString::fromStdString(row.problem.detail);
    QString said;
    switch (row.problem.fault) {
    // No fault leaves the reason empty, so the line ends in ": ".
    case TRowFault::none:
        break;
    case TRowFault::badTime:
        said = QCoreApplication::translate("TfrmImport",
                                           "日時が正しくないか、時刻のあとに UTC との差ではない文字があります");
        break;
    case TRowFault::highBelowLow:
        said = QCoreApplication::translate("TfrmImport", "高値が安値より低い");
        break;
    case TRowFault::outsideRange:
        said = QCoreApplication::translate("TfrmImport", "始値か終値が高値と安値の間にない");
        break;
    case TRowFault::notPositive:
        said = QCoreApplication::translate("TfrmImport", "ゼロか負の価格がある");
        break;
    case TRowFault::tooFewFields:
        said = QCoreApplication::translate("TfrmImport", "項目が足りない");
        break;
    case TRowFault::roundsToZero:
        said = QCoreApplication::translate("TfrmImport", "%1 の 0 ポイントに丸められる価格がある").arg(detail);
        break;
    case TRowFault::tooLargeForPoint:
        said = QCoreApplication::translate("TfrmImport", "%1 のポイントには大きすぎる価格がある").arg(detail);
        break;
    case TRowFault::notANumber:
        said = QCoreApplication::translate("TfrmImport", "%1 は数値ではない")
                   .arg(QLatin1Char('\'') + detail + QLatin1Char('\''));
        break;
    }
    // The location is kept as the engine gives it, e.g. "a.csv:12", followed by the translated
    // reason.
    return QString::fromStdString(row.where) + QStringLiteral(": ") + said;
}

bool isHistoryFile(const QString& path) {
    // The suffix is the text after the last dot, compared in lower case, so "eurusd.2020.CSV"
    // counts. This filters only a folder's contents; files picked one by one are taken whatever
    // their suffix.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") || suffix == QLatin1String("zip");
}
} // namespace

// states_ is held by reference, so the TPairStates passed in must outlive the dialog.
TfrmImport::TfrmImport(TPairStates& states, QWidget* parent) : QDialog(parent), states_(states) {
    setObjectName("frmImport");
    setWindowTitle(tr("履歴の読み込み"));
    // Enlarged as the user likes: the file list and the report take the room.
    setMinimumSize(660, 600);
    resize(760, 680);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("実際の 1 分足の履歴 (CSV、TXT、ZIP) を読み込みます。ファイルやフォルダーを"
                                "メインウィンドウやチャートにドロップしても追加できます。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // The columns are file name, pair box (1), format box (2) and row count (3); pairOfRow and
    // formatOfRow read the boxes by these column numbers.
    tblFiles = new QTableWidget(0, 4, this);
    tblFiles->setObjectName("tblFiles");
    tblFiles->setHorizontalHeaderLabels({tr("ファイル"), tr("ペア"), tr("形式"), tr("行数")});
    tblFiles->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tblFiles->setColumnWidth(1, 124);
    tblFiles->setColumnWidth(2, 124);
    tblFiles->setColumnWidth(3, 90);
    tblFiles->verticalHeader()->hide();
    tblFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No cell is edited in place; the pair and format are changed through the boxes set as cell
    // widgets.
    tblFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Eight files in view at the least size (a year of monthly files shows most of itself).
    tblFiles->setMinimumHeight(tblFiles->horizontalHeader()->sizeHint().height() +
                               8 * tblFiles->verticalHeader()->defaultSectionSize() + 2 * tblFiles->frameWidth());
    // The list and the report (stretch 2) share the spare height 3 to 2.
    layout->addWidget(tblFiles, 3);

    auto* fileRow = new QHBoxLayout;
    btnAddFiles = new QPushButton(tr("ファイルを追加(&A)…"), this);
    btnAddFiles->setObjectName("btnAddFiles");
    btnRemoveFile = new QPushButton(tr("選んだファイルを外す"), this);
    btnRemoveFile->setObjectName("btnRemoveFile");
    fileRow->addWidget(btnAddFiles);
    fileRow->addWidget(btnRemoveFile);
    fileRow->addStretch();
    layout->addLayout(fileRow);

    auto* zoneRow = new QHBoxLayout;
    zoneRow->addWidget(new QLabel(tr("データの時刻の基準:"), this));
    cbxSourceZone = new QComboBox(this);
    cbxSourceZone->setObjectName("cbxSourceZone");
    readableList(cbxSourceZone);
    for (const ZoneChoice& z : zoneChoices) {
        cbxSourceZone->addItem(tr(z.text), QString::fromLatin1(z.zone));
    }
    edtZone = new QLineEdit(this);
    edtZone->setObjectName("edtZone");
    edtZone->setPlaceholderText(tr("Europe/Athens など"));
    // Enabled only while the "other zone" entry is chosen.
    edtZone->setEnabled(false);
    zoneRow->addWidget(cbxSourceZone, 1);
    zoneRow->addWidget(edtZone);
    layout->addLayout(zoneRow);
    chkReplace = new QCheckBox(tr("置き換える"), this);
    chkReplace->setObjectName("chkReplace");
    chkReplace->setToolTip(tr("チェックしないと、読み込んだ行はそのペアの今までの履歴に加わります (同じ分は新しい行が"
                              "勝ちます)。チェックすると、今までの履歴を消して読み込んだファイルだけにします。"));
    layout->addWidget(chkReplace);
    lblPreview = new QLabel(this);
    lblPreview->setObjectName("lblPreview");
    layout->addWidget(lblPreview);

    pbrImport = new QProgressBar(this);
    pbrImport->setObjectName("pbrImport");
    pbrImport->setRange(0, 100);
    pbrImport->setValue(0);
    layout->addWidget(pbrImport);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    layout->addWidget(lblStatus);
    txtProblems = new QPlainTextEdit(this);
    txtProblems->setObjectName("txtProblems");
    txtProblems->setReadOnly(true);
    txtProblems->setMinimumHeight(110);
    // A line of the report is one file's or one row's: kept whole (scrolled sideways) rather than broken
    // inside a word, as Japanese text would be.
    txtProblems->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtProblems->setPlaceholderText(
        tr("読み込んだあと、ファイルごとに読んだ行、取り込んだ行、不正な行 (最初のいくつかとその理由) を示します。"));
    layout->addWidget(txtProblems, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCancel = new QPushButton(tr("キャンセル"), this);
    btnCancel->setObjectName("btnCancel");
    btnImport = new QPushButton(tr("読み込む(&I)"), this);
    btnImport->setObjectName("btnImport");
    btnImport->setDefault(true);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnImport);
    layout->addLayout(buttons);

    connect(btnAddFiles, &QPushButton::clicked, this, &TfrmImport::btnAddFilesClick);
    // Removal is refused during a run and after one, while the run's summary is shown; erasing the
    // same index from files_ keeps it aligned with the table.
    connect(btnRemoveFile, &QPushButton::clicked, this, [this] {
        if (!imported_.empty()) {
            return;
        }
        const int row = tblFiles->currentRow();
        if (row >= 0 && !running_) {
            tblFiles->removeRow(row);
            files_.erase(files_.begin() + row);
            updatePreview();
            updateImportEnabled();
        }
    });
    // activated is emitted only for the user's own choice, not for setCurrentIndex in addFiles, so
    // only a real pick stops the zone from following the files' format.
    connect(cbxSourceZone, &QComboBox::activated, this, [this] {
        zoneChosenByUser_ = true;
        edtZone->setEnabled(cbxSourceZone->currentIndex() == otherZone);
        updatePreview();
    });
    // Each keystroke re-reads the zone; a name the database lacks shows a message in place of the
    // times.
    connect(edtZone, &QLineEdit::textChanged, this, [this] { updatePreview(); });
    connect(btnImport, &QPushButton::clicked, this, &TfrmImport::btnImportClick);
    // Cancel goes through reject, which during a run asks the run to stop instead of closing.
    connect(btnCancel, &QPushButton::clicked, this, &TfrmImport::reject);
    updateImportEnabled();
}

QString TfrmImport::sourceZoneName() const {
    // The typed name is trimmed; any other entry gives its stored zone name.
    return cbxSourceZone->currentIndex() == otherZone ? edtZone->text().trimmed()
                                                      : cbxSourceZone->currentData().toString();
}

// Returns the window to its fresh state, the zone choice included, so the next files pick the zone
// again.
void TfrmImport::clearFiles() {
    files_.clear();
    tblFiles->setRowCount(0);
    txtProblems->clear();
    lblStatus->clear();
    pbrImport->setValue(0);
    imported_.clear();
    btnCancel->setText(tr("キャンセル"));
    zoneChosenByUser_ = false;
    updatePreview();
    updateImportEnabled();
}

void TfrmImport::btnAddFilesClick() {
    addFiles(QFileDialog::getOpenFileNames(this, tr("履歴のファイルを選ぶ"), QString(),
                                           tr("履歴 (*.csv *.txt *.zip *.CSV *.TXT *.ZIP);;すべて (*)")));
}

void TfrmImport::addFiles(const QStringList& paths) {
    if (!imported_.empty()) {
        clearFiles(); // the summary of the last run gives way to the next files
    }
    QStringList files;
    for (const QString& path : paths) {
        // A folder is opened one level deep: only the files directly in it, in name order, that
        // have a history suffix.
        if (QFileInfo(path).isDir()) {
            for (const QFileInfo& f : QDir(path).entryInfoList(QDir::Files, QDir::Name)) {
                if (isHistoryFile(f.filePath())) {
                    files << f.filePath();
                }
            }
        } else {
            files << path;
        }
    }
    QStringList refused;
    for (const QString& file : files) {
        // A path already listed, by exact text, is skipped without a word; since files_ grows as
        // rows are added, this also catches repeats within one batch.
        if (std::any_of(files_.begin(), files_.end(), [&](const FileRow& r) { return r.path == file; })) {
            continue;
        }
        // Inspected with the format detected from the rows. A file with an error is refused with a
        // reason: an empty file, a file with only a header (no rows), or else the engine's own
        // message.
        const TImportFileInfo info = inspectImportFile(file.toStdString());
        if (!info.error.empty()) {
            refused << QFileInfo(file).fileName() + QStringLiteral(": ") +
                           (info.empty       ? tr("空のファイルです (履歴の行がありません)。")
                            : info.rows == 0 ? tr("見出しの行だけで、履歴の行がありません。")
                                             : sentence(info.error));
            continue;
        }
        // format holds the engine's name for the detected format, which the format box is matched
        // against by its item data.
        FileRow row{file, QString::fromStdString(importFormatName(info.format)), info};
        const int at = tblFiles->rowCount();
        tblFiles->insertRow(at);
        auto* name = new QTableWidgetItem(QFileInfo(file).fileName());
        name->setToolTip(file);
        tblFiles->setItem(at, 0, name);
        auto* pair = new QComboBox(tblFiles);
        pair->setObjectName(QStringLiteral("cbxPair%1").arg(at));
        readableList(pair);
        for (int p = 0; p < TPair::count; ++p) {
            pair->addItem(QString::fromStdString(TPair(p).getToString()));
        }
        // The pair is guessed from the file name; with no guess the index is -1, the placeholder
        // shows, and Import stays disabled until a pair is picked.
        const std::optional<TPair> told = pairOfFileName(file.toStdString());
        pair->setCurrentIndex(told ? told->getSerial() : -1);
        pair->setPlaceholderText(tr("ペアを選ぶ"));
        // The pair is not stored in files_; it is read from this box when the import starts.
        connect(pair, &QComboBox::currentIndexChanged, this, [this] { updateImportEnabled(); });
        tblFiles->setCellWidget(at, 1, pair);
        auto* format = new QComboBox(tblFiles);
        format->setObjectName(QStringLiteral("cbxFormat%1").arg(at));
        readableList(format);
        for (ImportFormat f : formatChoices) {
            format->addItem(formatText(f), QString::fromStdString(importFormatName(f)));
        }
        format->setCurrentIndex(format->findData(row.format)); // -1 when the rows told none
        format->setPlaceholderText(tr("形式を選ぶ"));
        format->setToolTip(tr("行から判断した形式です。違うときは選び直してください。"));
        // The row is found by path rather than by position, since rows above it may have been
        // removed. The file is inspected again with the chosen format, so its first and last times
        // in the preview follow the choice. The index maps into formatChoices because the items
        // were added in that order.
        connect(format, &QComboBox::currentIndexChanged, this, [this, format, file] {
            const auto it =
                std::find_if(files_.begin(), files_.end(), [&](const FileRow& r) { return r.path == file; });
            if (it != files_.end() && format->currentIndex() >= 0) {
                const TImportFileInfo again =
                    inspectImportFile(file.toStdString(), formatChoices[static_cast<size_t>(format->currentIndex())]);
                it->format = format->currentData().toString();
                it->info = again;
            }
            updatePreview();
            updateImportEnabled();
        });
        tblFiles->setCellWidget(at, 2, format);
        // The pair's and the format's columns as wide as their longest text, the placeholder's included.
        for (const auto& [column, box] : {std::pair{1, pair}, std::pair{2, format}}) {
            const QFontMetrics metrics(box->font());
            int widest = metrics.horizontalAdvance(box->placeholderText());
            for (int i = 0; i < box->count(); ++i) {
                widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
            }
            tblFiles->setColumnWidth(column, std::max(tblFiles->columnWidth(column), widest + 40));
        }
        // The English locale groups digits, e.g. 1234567 rows show as "1,234,567".
        auto* rows = new QTableWidgetItem(QLocale(QLocale::English).toString(static_cast<qlonglong>(info.rows)));
        rows->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tblFiles->setItem(at, 3, rows);
        files_.push_back(row);
    }
    // Until the user picks a clock, the zone follows the usual zone of the first listed file's
    // format; a name not among the choices makes findData return -1, leaving no entry selected.
    if (!zoneChosenByUser_ && !files_.empty()) {
        ImportFormat first = ImportFormat::Auto;
        parseImportFormat(files_.front().format.toStdString(), first);
        const int index = cbxSourceZone->findData(QString::fromStdString(usualZoneOf(first)));
        cbxSourceZone->setCurrentIndex(index);
        edtZone->setEnabled(false);
    }
    if (!refused.isEmpty()) {
        // All refused files are reported together in one warning, after the accepted ones are
        // listed.
        Dialogs::message(MessageKind::Warning, tr("次のファイルは読み込めません。\n") + refused.join(QLatin1Char('\n')),
                         QString(), this);
    }
    updatePreview();
    updateImportEnabled();
}

int TfrmImport::formatOfRow(int row) const {
    // Auto stands for "no format chosen", which updateImportEnabled treats as not ready.
    const auto* format = qobject_cast<QComboBox*>(tblFiles->cellWidget(row, 2));
    return format != nullptr && format->currentIndex() >= 0
               ? static_cast<int>(formatChoices[static_cast<size_t>(format->currentIndex())])
               : static_cast<int>(ImportFormat::Auto);
}

std::optional<TPair> TfrmImport::pairOfRow(int row) const {
    const auto* pair = qobject_cast<QComboBox*>(tblFiles->cellWidget(row, 1));
    // The box's index is the pair's serial, since its items were added for serials 0 up to
    // TPair::count - 1.
    return pair != nullptr && pair->currentIndex() >= 0 ? std::optional<TPair>(TPair(pair->currentIndex()))
                                                        : std::nullopt;
}

void TfrmImport::updatePreview() {
    // An unknown zone name ends the preview with a message, without times.
    TTimeZone zone = TTimeZone::fixed(0);
    try {
        zone = sourceZoneNamed(sourceZoneName().toStdString());
    } catch (const std::exception&) {
        lblPreview->setText(tr("「%1」は tz データベースのゾーンではありません。").arg(sourceZoneName()));
        return;
    }
    // Across all files the earliest first bar and the latest last bar are taken, each converted
    // with its own file's offset; e.g. files for January and March give January's first bar and
    // March's last.
    std::optional<std::int32_t> first, last; // in the program's time
    for (const FileRow& r : files_) {
        if (r.info.firstTime) {
            const std::int32_t t = THistoryImport::programTimeOf(zone, *r.info.firstTime, r.info.firstOffset);
            first = first ? std::min(*first, t) : t;
        }
        if (r.info.lastTime) {
            const std::int32_t t = THistoryImport::programTimeOf(zone, *r.info.lastTime, r.info.lastOffset);
            last = last ? std::max(*last, t) : t;
        }
    }
    // With no file giving times, a dash is shown.
    if (!first || !last) {
        lblPreview->setText(tr("最初の足と最後の足: —"));
        return;
    }
    lblPreview->setText(tr("最初の足: %1   最後の足: %2   (日本時間、このプログラムの時刻)")
                            .arg(minuteText(*first), minuteText(*last)));
}

void TfrmImport::updateImportEnabled() {
    // Every row needs both a pair and a format, and a run's summary blocks a second import until
    // the file list changes.
    bool ready = !files_.empty() && !running_ && imported_.empty();
    for (int row = 0; row < tblFiles->rowCount(); ++row) {
        ready = ready && pairOfRow(row).has_value() && formatOfRow(row) != static_cast<int>(ImportFormat::Auto);
    }
    btnImport->setEnabled(ready);
    btnAddFiles->setEnabled(!running_);
    btnRemoveFile->setEnabled(!running_ && imported_.empty());
    cbxSourceZone->setEnabled(!running_);
    chkReplace->setEnabled(!running_);
    tblFiles->setEnabled(!running_ && imported_.empty());
}

void TfrmImport::btnImportClick() {
    // A guard for the states in which the button is also disabled.
    if (running_ || files_.empty() || !imported_.empty()) {
        return;
    }
    TTimeZone zone = TTimeZone::fixed(0);
    try {
        // The zone is resolved before anything is written; a bad name stops here with the engine's
        // message.
        zone = sourceZoneNamed(sourceZoneName().toStdString());
    } catch (const std::exception& e) {
        Dialogs::message(MessageKind::Error, QString::fromStdString(e.what()), QString(), this);
        return;
    }
    // The files of each pair, in the order listed.
    TPairList pairInfo;
    // Keyed by serial, so the jobs come out in pair order with each pair's files in the order
    // listed.
    std::map<int, TPairImport> byPair;
    for (int row = 0; row < static_cast<int>(files_.size()); ++row) {
        // Dereferenced unchecked, relying on updateImportEnabled having required a pair on every
        // row before the button could be pressed.
        const TPair pair = *pairOfRow(row);
        TPairImport& job = byPair[pair.getSerial()];
        job.pair = pair;
        job.pointSize = pairInfo.getItem(pair.getSerial()).pointSize;
        job.files.push_back(
            {files_[static_cast<size_t>(row)].path.toStdString(), static_cast<ImportFormat>(formatOfRow(row))});
    }
    std::vector<TPairImport> jobs;
    for (auto& [serial, job] : byPair) {
        jobs.push_back(std::move(job));
    }
    const size_t total = files_.size();
    std::vector<size_t> filesBefore; // files of the pairs before each pair, for the progress
    // E.g. jobs of 3 and 2 files give {0, 3}.
    for (size_t p = 0, n = 0; p < jobs.size(); n += jobs[p].files.size(), ++p) {
        filesBefore.push_back(n);
    }
    running_ = true;
    cancelRequested_ = false;
    txtProblems->clear();
    updateImportEnabled();
    TImportOptions options;
    options.replace = chkReplace->isChecked();
    // cancelRequested_ is read through load from the run's thread.
    options.cancelled = [this] { return cancelRequested_.load(); };
    // Called off the window's thread, so the widgets are updated through queued calls.
    options.progress = [&](size_t p, size_t f) {
        const QString text = tr("%1 を読んでいます: %2")
                                 .arg(QString::fromStdString(jobs[p].pair.getToString()),
                                      QFileInfo(QString::fromStdString(jobs[p].files[f].path)).fileName());
        // The reading takes the bar's first half, the pre-calculation of the pairs read its second.
        const int percent = static_cast<int>(50 * (filesBefore[p] + f) / total);
        QMetaObject::invokeMethod(
            this,
            [this, text, percent] {
                lblStatus->setText(text);
                pbrImport->setValue(percent);
            },
            Qt::QueuedConnection);
    };
    // Asked on the window's thread while the import waits: whether the answer was `yes` of `choices`.
    const auto ask = [this](const QString& text, const QStringList& choices, int yes) {
        bool agreed = false;
        QMetaObject::invokeMethod(
            this, [&] { agreed = Dialogs::choose(text, choices, QString(), this) == yes; },
            Qt::BlockingQueuedConnection);
        return agreed;
    };
    // Agreeing is the first choice, "replace"; %n is filled with the months to be lost.
    options.confirmReplace = [this, ask](TPair pair, int months) {
        return ask(tr("%1 の今までの履歴を、読み込むファイルで置き換えます。%n か月分の履歴が"
                      "失われます。置き換えますか?",
                      "", months)
                       .arg(QString::fromStdString(pair.getToString())),
                   {tr("置き換える"), tr("置き換えない")}, 0);
    };
    // Agreeing is the second choice, "add"; the first declines.
    options.confirmMerge = [this, ask](TPair pair, int days) {
        return ask(tr("%1: 読み込むファイルの %n 日分の行が、今までの履歴の同じ日の別の時刻に"
                      "あたります。前と違う時計で読み込んだのなら、同じ日が二重になります。"
                      "このまま加えますか?",
                      "", days)
                       .arg(QString::fromStdString(pair.getToString())),
                   {tr("加えない"), tr("加える")}, 1);
    };
    TImportFlow flow;
    flow.import = options;
    // Then the pairs read are pre-calculated here, so that they can be tested once the window closes.
    flow.precalculation.setStatus = [this](const std::string& text) {
        QMetaObject::invokeMethod(
            this, [this, text] { lblStatus->setText(QString::fromStdString(text)); }, Qt::QueuedConnection);
    };
    // The pre-calculation's value maps onto the bar's second half, e.g. 40 shows 70.
    flow.precalculation.setProgress = [this](double value) {
        QMetaObject::invokeMethod(
            this, [this, value] { pbrImport->setValue(50 + static_cast<int>(value / 2)); }, Qt::QueuedConnection);
    };
    TImportRun run;
    // A failure comes back as an exception_ptr rather than a throw; it is null when both stages
    // succeeded.
    const std::exception_ptr failure = runWhilePainting([&] { importAndPrecalculate(jobs, zone, flow, run); }, this);
    running_ = false;
    // Set even when the run failed, so pairs written before the failure are reported and shown as
    // imported.
    imported_ = writtenPairs(run);
    // Refreshed before readinessText, which reads each pair's ready flag from states_.
    states_.refreshChanged();
    // Any of these means the histories were written and only the pre-calculation fell short.
    const bool precalcFailed = failureIs<PrecalculationCancelled>(failure) ||
                               failureIs<PrecalculationNoSpace>(failure) || failureIs<PrecalculationError>(failure);
    QString summary = describeRun(run);
    // Import failures and cancellation are added here; pre-calculation problems are added after
    // the readiness lines.
    if (failure && !precalcFailed) {
        const bool cancelled = failureIs<TImportCancelled>(failure);
        summary +=
            QLatin1Char('\n') + (cancelled ? tr("読み込みを取り消しました。読み込み中だったペアの履歴は前のままです。")
                                           : tr("読み込めませんでした。読み込み中だったペアの履歴は前のままです:\n") +
                                                 sentence(failureText(failure).toStdString()));
    }
    const QString readiness = readinessText();
    if (!readiness.isEmpty()) {
        summary += QLatin1Char('\n') + readiness;
    }
    const QString precalcProblem = failureIs<PrecalculationNoSpace>(failure) ? spaceNeededText(failure)
                                   : failureIs<PrecalculationError>(failure)
                                       ? sentence(failureText(failure).toStdString())
                                       : QString();
    if (!precalcProblem.isEmpty()) {
        summary += QLatin1Char('\n') + precalcProblem;
    }
    txtProblems->setPlainText(summary);
    // The bar returns to 0 only when the run failed and wrote nothing.
    pbrImport->setValue(failure && imported_.empty() ? 0 : 100);
    lblStatus->setText(
        precalcFailed ? tr("読み込みました。事前計算を終えていないペアがあります。")
        : failure ? (failureIs<TImportCancelled>(failure) ? tr("取り消しました。") : tr("読み込めませんでした。"))
                  : tr("読み込みました。内容を確かめて「閉じる」を押してください。"));
    // Once pairs are written, Cancel becomes Close, and reject then accepts the dialog.
    if (!imported_.empty()) {
        btnCancel->setText(tr("閉じる"));
    }
    updateImportEnabled();
    // A cancellation of either stage was the user's own request and gets no error box.
    if (failure && !failureIs<TImportCancelled>(failure) && !failureIs<PrecalculationCancelled>(failure)) {
        Dialogs::message(MessageKind::Error,
                         precalcFailed
                             ? tr("履歴は読み込みましたが、事前計算できませんでした。\n") + precalcProblem
                             : tr("履歴を読み込めませんでした。読み込み中だったペアの履歴は前のままです。\n") +
                                   sentence(failureText(failure).toStdString()),
                         QString(), this);
    }
}

QString TfrmImport::readinessText() const {
    QStringList ready, unfinished;
    // Each imported pair goes to one list or the other by its ready flag.
    for (const TPair pair : imported_) {
        (states_.of(pair).ready ? ready : unfinished) << QString::fromStdString(pair.getToString());
    }
    QStringList lines;
    if (!ready.isEmpty()) {
        lines << tr("%1 を事前計算しました。テストできます。").arg(ready.join(tr("、")));
    }
    if (!unfinished.isEmpty()) {
        lines << tr("%1 は事前計算を終えていないため、まだテストできません。メイン画面の [+] で事前計算して"
                    "ください。")
                     .arg(unfinished.join(tr("、")));
    }
    return lines.join(QLatin1Char('\n'));
}

// Lists one line per file with its counts and refused rows, then one line per pair for what became
// of its history, then the rates and the pairs still needing a history.
QString TfrmImport::describeRun(const TImportRun& run) const {
    const QLocale numbers(QLocale::English);
    auto count = [&numbers](long n) { return numbers.toString(static_cast<qlonglong>(n)); };
    QStringList lines;
    for (const TPairImportResult& r : run.pairs) {
        const QString pair = QString::fromStdString(r.pair.getToString());
        for (const TImportFileSummary& f : r.files) {
            lines << tr("%1 (%2): 読んだ行 %3、取り込んだ行 %4、不正な行 %5、2000 年より前か未来の日時 %6")
                         .arg(QFileInfo(QString::fromStdString(f.file)).fileName(), pair, count(f.rowsRead),
                              count(f.rowsImported), count(f.rowsRefused), count(f.rowsOutsideYears));
            const QString folder = QFileInfo(QString::fromStdString(f.file)).path() + QLatin1Char('/');
            for (const TRefusedRow& problem : f.problems) {
                QString text = problemText(problem);
                // The file's folder is cut from the front, e.g. "dir/a.csv:12: ..." becomes
                // "a.csv:12: ...".
                lines << QStringLiteral("    ") + (text.startsWith(folder) ? text.mid(folder.size()) : text);
            }
        }
        // The user declined; days at other minutes tell a declined merge from a declined replace.
        if (r.keptOld) {
            lines << (r.daysAtOtherMinutes > 0
                          ? tr("%1: 加えませんでした。今までの履歴のままです。時計が違っていたときは、正しい時計を"
                               "選び「置き換える」で読み込み直してください。")
                          : tr("%1: 置き換えませんでした。今までの履歴のままです。"))
                         .arg(pair);
            continue;
        }
        // Added to the old history, replaced it (naming the months lost), or became the pair's
        // first history.
        const QString how = r.merged ? tr("今までの履歴に加えました")
                            : r.monthsReplaced > 0
                                ? tr("今までの履歴を置き換えました (%n か月分が消えました)", "", r.monthsReplaced)
                                : tr("履歴にしました");
        lines << tr("%1: %2。履歴は %3 〜 %4").arg(pair, how, minuteText(r.firstTime), minuteText(r.lastTime));
        if (r.daysAtOtherMinutes > 0) {
            lines << tr("%1: すでにある %2 日分の行と時刻がずれていましたが、加えました。")
                         .arg(pair)
                         .arg(r.daysAtOtherMinutes);
        }
    }
    // A failure to rebuild the rates is reported in place of the notice that they were rebuilt.
    if (!run.ratesProblem.empty()) {
        lines << tr("換算レートを作り直せませんでした: %1").arg(sentence(run.ratesProblem));
    } else if (run.ratesWritten) {
        lines << tr("円への換算レートを読み込んだ円の通貨ペアから作り直しました。");
    }
    // One line for each pair whose results need another pair's real history to be converted to
    // yen.
    for (const TImportRun::Unpriced& u : run.unpriced) {
        lines << tr("%1 のテストの損益を円にするには、%2 の実際の履歴も読み込んでください "
                    "(デモ履歴のレートでは換算しません)。")
                     .arg(QString::fromStdString(u.pair.getToString()), QString::fromStdString(u.needs.getToString()));
    }
    return lines.join(QLatin1Char('\n'));
}

void TfrmImport::reject() {
    if (running_) {
        cancelRequested_ = true; // the run stops before it writes; the window stays to say so
        return;
    }
    if (!imported_.empty()) {
        accept(); // closed after an import: what came in is followed up
        return;
    }
    QDialog::reject();
}

// A window close during a run is refused and turned into a cancel request, as reject does.
void TfrmImport::closeEvent(QCloseEvent* event) {
    if (running_) {
        cancelRequested_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

#include "data/ImportForm.h"

#include "data/ConversionTable.h"
#include "data/HistoricalData.h"
#include "data/HistoryImport.h"
#include "data/PairList.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/Dialogs.h"
#include "platform/WorkerThread.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <map>

TfrmImport* frmImport = nullptr;

namespace {
// The clocks a user picks from: a text to read and the zone's name.
struct ZoneChoice {
    const char* text;
    const char* zone;
};
constexpr ZoneChoice zoneChoices[] = {
    {QT_TRANSLATE_NOOP("TfrmImport", "GMT / UTC (Dukascopy など)"), "GMT"},
    {QT_TRANSLATE_NOOP("TfrmImport", "MetaTrader の業者時刻 (冬 UTC+2、夏 UTC+3)"), "broker"},
    {QT_TRANSLATE_NOOP("TfrmImport", "ニューヨーク時間 (夏時間あり)"), "America/New_York"},
    {QT_TRANSLATE_NOOP("TfrmImport", "EST (UTC−5、夏時間なし: HistData)"), "EST"},
    {QT_TRANSLATE_NOOP("TfrmImport", "日本時間"), "Asia/Tokyo"},
    {QT_TRANSLATE_NOOP("TfrmImport", "そのほかのゾーン (tz データベースの名前)"), ""},
};
constexpr int otherZone = 5;

// The clock a format's files are usually written on.
const char* usualZoneOf(const QString& format) {
    if (format == QLatin1String("histdata")) {
        return "EST";
    }
    if (format == QLatin1String("metatrader")) {
        return "broker";
    }
    return "GMT";
}

QString minuteText(std::int32_t stamp) {
    const TCalendarTime t = decodeDateTime(minuteToDateTime(stamp));
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
}

bool isHistoryFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") || suffix == QLatin1String("zip");
}
} // namespace

TfrmImport::TfrmImport(QWidget* parent) : QDialog(parent) {
    setObjectName("frmImport");
    setWindowTitle(tr("履歴の読み込み"));
    setFixedSize(660, 470);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("実際の 1 分足の履歴 (CSV、TXT、ZIP) を読み込みます。ファイルやフォルダーを"
                                "メインウィンドウやチャートにドロップしても追加できます。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    tblFiles = new QTableWidget(0, 4, this);
    tblFiles->setObjectName("tblFiles");
    tblFiles->setHorizontalHeaderLabels({tr("ファイル"), tr("ペア"), tr("形式"), tr("行数")});
    tblFiles->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tblFiles->setColumnWidth(1, 110);
    tblFiles->setColumnWidth(2, 90);
    tblFiles->setColumnWidth(3, 90);
    tblFiles->verticalHeader()->hide();
    tblFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tblFiles, 1);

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
    for (const ZoneChoice& z : zoneChoices) {
        cbxSourceZone->addItem(tr(z.text), QString::fromLatin1(z.zone));
    }
    edtZone = new QLineEdit(this);
    edtZone->setObjectName("edtZone");
    edtZone->setPlaceholderText(tr("Europe/Athens など"));
    edtZone->setEnabled(false);
    zoneRow->addWidget(cbxSourceZone, 1);
    zoneRow->addWidget(edtZone);
    layout->addLayout(zoneRow);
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
    txtProblems->setMaximumHeight(72);
    txtProblems->setPlaceholderText(tr("読み込めなかった行があれば、ここに最初のいくつかを示します。"));
    layout->addWidget(txtProblems);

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
    connect(btnRemoveFile, &QPushButton::clicked, this, [this] {
        const int row = tblFiles->currentRow();
        if (row >= 0 && !running_) {
            tblFiles->removeRow(row);
            files_.erase(files_.begin() + row);
            updatePreview();
            updateImportEnabled();
        }
    });
    connect(cbxSourceZone, &QComboBox::activated, this, [this] {
        zoneChosenByUser_ = true;
        edtZone->setEnabled(cbxSourceZone->currentIndex() == otherZone);
        updatePreview();
    });
    connect(edtZone, &QLineEdit::textChanged, this, [this] { updatePreview(); });
    connect(btnImport, &QPushButton::clicked, this, &TfrmImport::btnImportClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmImport::reject);
    updateImportEnabled();
}

QString TfrmImport::sourceZoneName() const {
    return cbxSourceZone->currentIndex() == otherZone ? edtZone->text().trimmed()
                                                      : cbxSourceZone->currentData().toString();
}

void TfrmImport::clearFiles() {
    files_.clear();
    tblFiles->setRowCount(0);
    txtProblems->clear();
    lblStatus->clear();
    pbrImport->setValue(0);
    zoneChosenByUser_ = false;
    updatePreview();
    updateImportEnabled();
}

void TfrmImport::btnAddFilesClick() {
    addFiles(QFileDialog::getOpenFileNames(this, tr("履歴のファイルを選ぶ"), QString(),
                                           tr("履歴 (*.csv *.txt *.zip *.CSV *.TXT *.ZIP);;すべて (*)")));
}

void TfrmImport::addFiles(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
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
        if (std::any_of(files_.begin(), files_.end(), [&](const FileRow& r) { return r.path == file; })) {
            continue;
        }
        const TImportFileInfo info = inspectImportFile(file.toStdString());
        if (!info.error.empty()) {
            refused << QFileInfo(file).fileName() + QStringLiteral(": ") + QString::fromStdString(info.error);
            continue;
        }
        FileRow row{file, QString::fromStdString(importFormatName(info.format)), info.rows, info.firstTime,
                    info.lastTime};
        const int at = tblFiles->rowCount();
        tblFiles->insertRow(at);
        auto* name = new QTableWidgetItem(QFileInfo(file).fileName());
        name->setToolTip(file);
        tblFiles->setItem(at, 0, name);
        auto* pair = new QComboBox(tblFiles);
        pair->setObjectName(QStringLiteral("cbxPair%1").arg(at));
        for (int p = 0; p < TPair::count; ++p) {
            pair->addItem(QString::fromStdString(TPair(p).getToString()));
        }
        const std::optional<TPair> told = pairOfFileName(file.toStdString());
        pair->setCurrentIndex(told ? told->getSerial() : -1);
        pair->setPlaceholderText(tr("ペアを選ぶ"));
        connect(pair, &QComboBox::currentIndexChanged, this, [this] { updateImportEnabled(); });
        tblFiles->setCellWidget(at, 1, pair);
        tblFiles->setItem(at, 2, new QTableWidgetItem(row.format));
        auto* rows = new QTableWidgetItem(QLocale(QLocale::English).toString(static_cast<qlonglong>(row.rows)));
        rows->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tblFiles->setItem(at, 3, rows);
        files_.push_back(row);
    }
    if (!zoneChosenByUser_ && !files_.empty()) {
        const int index = cbxSourceZone->findData(QString::fromLatin1(usualZoneOf(files_.front().format)));
        cbxSourceZone->setCurrentIndex(index);
        edtZone->setEnabled(false);
    }
    if (!refused.isEmpty()) {
        Dialogs::message(MessageKind::Warning, tr("次のファイルは読み込めません。\n") + refused.join(QLatin1Char('\n')),
                         QString(), this);
    }
    updatePreview();
    updateImportEnabled();
}

std::optional<TPair> TfrmImport::pairOfRow(int row) const {
    const auto* pair = qobject_cast<QComboBox*>(tblFiles->cellWidget(row, 1));
    return pair != nullptr && pair->currentIndex() >= 0 ? std::optional<TPair>(TPair(pair->currentIndex()))
                                                        : std::nullopt;
}

void TfrmImport::updatePreview() {
    std::optional<std::int32_t> first, last;
    for (const FileRow& r : files_) {
        if (r.firstTime && (!first || *r.firstTime < *first)) {
            first = r.firstTime;
        }
        if (r.lastTime && (!last || *r.lastTime > *last)) {
            last = r.lastTime;
        }
    }
    if (!first || !last) {
        lblPreview->setText(tr("最初の足と最後の足: —"));
        return;
    }
    try {
        const TTimeZone zone = sourceZoneNamed(sourceZoneName().toStdString());
        lblPreview->setText(tr("最初の足: %1   最後の足: %2   (日本時間、このプログラムの時刻)")
                                .arg(minuteText(THistoryImport::programTimeOf(zone, *first)),
                                     minuteText(THistoryImport::programTimeOf(zone, *last))));
    } catch (const std::exception&) {
        lblPreview->setText(tr("「%1」は tz データベースのゾーンではありません。").arg(sourceZoneName()));
    }
}

void TfrmImport::updateImportEnabled() {
    bool ready = !files_.empty() && !running_;
    for (int row = 0; row < tblFiles->rowCount(); ++row) {
        ready = ready && pairOfRow(row).has_value();
    }
    btnImport->setEnabled(ready);
    btnAddFiles->setEnabled(!running_);
    btnRemoveFile->setEnabled(!running_);
    cbxSourceZone->setEnabled(!running_);
}

void TfrmImport::btnImportClick() {
    if (running_ || files_.empty()) {
        return;
    }
    TTimeZone zone = TTimeZone::fixed(0);
    try {
        zone = sourceZoneNamed(sourceZoneName().toStdString());
    } catch (const std::exception& e) {
        Dialogs::message(MessageKind::Error, QString::fromStdString(e.what()), QString(), this);
        return;
    }
    // The files of each pair, in the order listed.
    std::map<int, std::vector<std::string>> byPair;
    for (int row = 0; row < static_cast<int>(files_.size()); ++row) {
        byPair[pairOfRow(row)->getSerial()].push_back(files_[static_cast<size_t>(row)].path.toStdString());
    }
    const size_t total = files_.size();
    running_ = true;
    cancelRequested_ = false;
    imported_.clear();
    txtProblems->clear();
    updateImportEnabled();
    TPairList pairs;
    QStringList problems, summary;
    size_t done = 0;
    const std::exception_ptr failure = runWhilePainting(
        [&] {
            for (const auto& [serial, files] : byPair) {
                const TPair pair(serial);
                const QString name = QString::fromStdString(pair.getToString());
                const TImportResult r = importPairHistory(
                    pair, pairs.getItem(serial).pointSize, zone, files, ImportFormat::Auto,
                    [&, name](size_t index) {
                        const QString text = tr("%1 を読んでいます: %2")
                                                 .arg(name, QFileInfo(QString::fromStdString(files[index])).fileName());
                        const int percent = static_cast<int>(100 * (done + index) / total);
                        QMetaObject::invokeMethod(
                            this,
                            [this, text, percent] {
                                lblStatus->setText(text);
                                pbrImport->setValue(percent);
                            },
                            Qt::QueuedConnection);
                    },
                    [this] { return cancelRequested_.load(); });
                done += files.size();
                imported_.push_back(pair);
                for (const std::string& p : r.problems) {
                    problems << QString::fromStdString("rejected " + p);
                }
                summary << tr("%1: %2 行 (不正 %3 行、2007〜2010 年の外 %4 行)、%5 〜 %6")
                               .arg(name)
                               .arg(r.rowsRead)
                               .arg(r.rowsRejected)
                               .arg(r.rowsOutsideYears)
                               .arg(minuteText(r.firstTime), minuteText(r.lastTime));
                writeHistoryOrigin(pair, THistoryOrigin::Imported);
            }
            // Yen crosses give the conversion rates: made again from the histories now present.
            if (std::any_of(imported_.begin(), imported_.end(), [](TPair p) { return p.getIsYenQuoted(); })) {
                std::filesystem::create_directories(getDataEtcFolder());
                writeConversionRates(getSourceFileName, getWritableConversionRateFileName());
            }
        },
        this);
    running_ = false;
    updateImportEnabled();
    txtProblems->setPlainText(problems.join(QLatin1Char('\n')));
    if (failure) {
        pbrImport->setValue(0);
        const bool cancelled = failureIs<TImportCancelled>(failure);
        lblStatus->setText(cancelled ? tr("取り消しました。") : tr("読み込めませんでした。"));
        const QString before =
            imported_.empty()
                ? QString()
                : tr("\n\nそれまでに読み込んだペアは読み込み済みです: %1").arg(summary.join(QLatin1Char('\n')));
        Dialogs::message(
            cancelled ? MessageKind::Information : MessageKind::Error,
            (cancelled ? tr("読み込みを取り消しました。このペアの履歴は前のままです。")
                       : tr("履歴を読み込めませんでした。このペアの履歴は前のままです。\n") + failureText(failure)) +
                before,
            QString(), this);
        if (imported_.empty()) {
            return;
        }
    }
    pbrImport->setValue(100);
    lblStatus->setText(tr("読み込みました。"));
    accept();
}

void TfrmImport::reject() {
    if (running_) {
        cancelRequested_ = true; // the run stops before it writes; the window closes when it has
        return;
    }
    QDialog::reject();
}

void TfrmImport::closeEvent(QCloseEvent* event) {
    if (running_) {
        cancelRequested_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

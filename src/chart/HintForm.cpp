/*
 * Builds and runs the additional-lines window: cbxChart picks an indicator kind, one of three
 * period combos picks its period, and the list shows the entries of lines(), which is the given
 * setup or, until one is given, the window's own list. Add appends the combos' choice, Delete and
 * Clear remove entries, and selecting a row loads its kind and period into the combos. While a row
 * is selected, a combo change rewrites that row in place through updateSelectedEntry. Each button
 * or combo action rebuilds the rows where the entries changed and then calls refreshPage so the
 * chart redraws. The window refuses the user's close and is shown without taking the focus.
 */
#include "chart/HintForm.h"

#include "chart/ImageUtil.h"
#include "domain/CalcValue.h"
#include "domain/ChartTypes.h"
#include "platform/Dialogs.h"
#include "platform/KeptKeys.h"
#include "platform/OwnFrame.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>

TfrmHint* frmHint = nullptr;

namespace {

// Paints a row's mini-HTML; the selected row gets a quiet dark band so the user sees which entry the
// combos edit.
class HtmlRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the row as rich text so that the Font tag from rowHtml shows as a coloured square. A
    // zero margin and the translate put the text 2 pixels in from the left and centre it in the
    // row's height. save/restore keeps the translate from carrying over to the next row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(option.rect, QColor(0x3A, 0x3A, 0x3A));
        }
        QTextDocument doc;
        doc.setDefaultFont(option.font);
        // Colours any text that has no Font tag of its own; the square keeps the colour rowHtml
        // gives it.
        doc.setDefaultStyleSheet(QStringLiteral("body { color: #C0C0C0; }"));
        doc.setHtml(QStringLiteral("<body>") + index.data(Qt::DisplayRole).toString() + QStringLiteral("</body>"));
        doc.setDocumentMargin(0);
        painter->translate(option.rect.left() + 2,
                           option.rect.top() + (option.rect.height() - doc.size().height()) / 2);
        doc.drawContents(painter);
        painter->restore();
    }
    // Keeps the base width but fixes every row at 16 pixels, the height that paint centres the
    // text in.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
    }
};

// The window's dark style for its buttons, combos, list and check box, set on the whole window in
// the constructor.
const QString controlStyle = QStringLiteral(
    "QPushButton { color: white; background: #424242; border: 1px solid #5A5A5A; border-radius: 3px; }"
    "QPushButton:hover { background: #555555; border-color: #8A8A8A; }"
    "QPushButton:pressed { background: #2E2E2E; }"
    "QComboBox { color: #C0C0C0; background: #424242; border: 1px solid #5A5A5A; padding-left: 3px; }"
    "QComboBox QAbstractItemView { color: #C0C0C0; background: #2A2A2A; selection-background-color: #555555; }"
    "QListWidget { color: #C0C0C0; background: black; border: 1px solid #333333; }"
    "QCheckBox { color: #C0C0C0; }");

// TabFocus keeps a mouse click from taking the focus; the constructor later sets all three buttons
// to NoFocus.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QComboBox* combo(QWidget* parent, const char* name, QRect place) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(place);
    return c;
}

} // namespace

TfrmHint::TfrmHint(QWidget* parent)
    // A plain window rather than a tool window: a window manager stacks tool windows above their owner,
    // and the owner (the main window) must stay above this one. Its frame is its own: it has neither a
    // close button (the test needs the window) nor a maximise button.
    : QWidget(parent, OwnFrame::flags) {
    setObjectName("frmHint");
    setWindowTitle(tr("チャートの追加と削除"));
    // Wider than the controls need, so that a row's text such as "移動平均±3SD / 160 Bar" shows whole.
    constexpr int extra = 76;
    constexpr int edge = 1;
    // The strip and the body sit inside a one-pixel edge. setFixedSize adds the edge back on the
    // right and bottom, so the window is 1 + 240 + 1 = 242 pixels wide and the strip's height plus
    // 304 pixels high.
    auto* strip = new OwnFrame::TitleStrip(this);
    strip->move(edge, edge);
    strip->setFixedWidth(164 + extra);
    auto* body = new QWidget(this);
    body->setGeometry(edge, edge + strip->height(), 164 + extra, 302);
    setFixedSize(body->geometry().right() + 1 + edge, body->geometry().bottom() + 1 + edge);
    // The window's own background shows only in that edge, as a frame around the black body.
    setAutoFillBackground(true);
    QPalette frame = palette();
    frame.setColor(QPalette::Window, QColor(0x3A, 0x3A, 0x3A));
    setPalette(frame);
    body->setAutoFillBackground(true);
    QPalette palette = body->palette();
    palette.setColor(QPalette::Window, Qt::black);
    body->setPalette(palette);
    setStyleSheet(controlStyle);

    btnNew = button(body, "btnNew", QStringLiteral("Add"), {8, 8, 41, 48});
    btnNew->setToolTip(tr("選んだ線を追加します"));
    cbxChart = combo(body, "cbxChart", {55, 8, 101 + extra, 21});
    // The three period combos share one place; selectChart shows only the one that belongs to the
    // chosen kind's period group.
    cbxPeriodBarOnly = combo(body, "cbxPeriodBarOnly", {55, 35, 101 + extra, 21});
    cbxPeriodAll = combo(body, "cbxPeriodAll", {55, 35, 101 + extra, 21});
    cbxPeriodRsi = combo(body, "cbxPeriodRsi", {55, 35, 101 + extra, 21});
    lstAdditional = new QListWidget(body);
    lstAdditional->setObjectName("lstAdditional");
    lstAdditional->setGeometry(8, 62, 149 + extra, 175);
    lstAdditional->setSelectionMode(QAbstractItemView::SingleSelection);
    lstAdditional->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont rowFont = lstAdditional->font();
    rowFont.setPixelSize(11); // "移動平均±3SD / 160 Bar" fits the 149-pixel list
    lstAdditional->setFont(rowFont);
    lstAdditional->setItemDelegate(new HtmlRowDelegate(lstAdditional));
    lstAdditional->setToolTip(tr("行を選んで上の選択を変えると、その線が変わります"));
    btnDeleteAllChart = button(body, "btnDeleteAllChart", QStringLiteral("Clear"), {8, 244, 65, 24});
    btnDeleteAllChart->setToolTip(tr("すべての線を削除します"));
    btnDeleteChart = button(body, "btnDeleteChart", QStringLiteral("Delete"), {91 + extra, 244, 65, 24});
    btnDeleteChart->setToolTip(tr("選んだ行の線を削除します"));
    chkContext = new QCheckBox(tr("上位足を横に表示する (H)"), body);
    chkContext->setObjectName("chkContext");
    chkContext->setGeometry(8, 274, 149 + extra, 22);
    chkContext->setFocusPolicy(Qt::NoFocus);
    chkContext->setToolTip(tr("問題の横に、一つ大きい時間足のチャートを表示します (作りかけの足は枠だけ)"));
    // Forwarded only when contextToggled is set. setContextChecked blocks the check box's signals,
    // so a state set by the program never reaches this lambda.
    connect(chkContext, &QCheckBox::toggled, this, [this](bool checked) {
        if (contextToggled) {
            contextToggled(checked);
        }
    });

    // FormCreate: the combos in ordinal order, each at its first entry, close selected.
    for (int k = 0; k < TChartValueType::count; ++k) {
        // Kinds are added in ordinal order, so a combo index is the kind number that
        // getSelectedChart returns.
        cbxChart->addItem(QString::fromStdString(TChartValueType(k).getToString()));
    }
    // cbxPeriodAll gets every period and cbxPeriodBarOnly gets only the bar periods, both in
    // ordinal order.
    for (int p = 0; p < TCalcPeriod::count; ++p) {
        const QString text = QString::fromStdString(TCalcPeriod(p).getToString());
        cbxPeriodAll->addItem(text);
        if (TCalcPeriod(p).getIsBarPeriod()) {
            cbxPeriodBarOnly->addItem(text);
        }
    }
    const TChartValueType rsi(TChartValueType::rsi);
    // Stops at the first period that RSI does not take, so only the periods from 0 up to that one
    // are listed.
    for (int p = 0; rsi.getTakesPeriod(p); ++p) {
        cbxPeriodRsi->addItem(QString::fromStdString(rsi.getPeriodText(p)));
    }
    for (QComboBox* c : {cbxChart, cbxPeriodBarOnly, cbxPeriodAll, cbxPeriodRsi}) {
        c->setCurrentIndex(0);
    }
    // Shows the period combo for kind 0's group. No row is selected yet, so updateSelectedEntry
    // changes nothing.
    selectChart(0);

    connect(btnNew, &QPushButton::clicked, this, &TfrmHint::btnNewClick);
    connect(btnDeleteChart, &QPushButton::clicked, this, &TfrmHint::btnDeleteChartClick);
    connect(btnDeleteAllChart, &QPushButton::clicked, this, &TfrmHint::btnDeleteAllChartClick);
    // activated fires only on the user's choice and not on setCurrentIndex, so selectChart and
    // selectPeriod called from code do not loop back into these handlers.
    connect(cbxChart, &QComboBox::activated, this, &TfrmHint::cbxChartChange);
    connect(cbxPeriodBarOnly, &QComboBox::activated, this, &TfrmHint::cbxPeriodBarOnlyChange);
    // All three period combos share one handler, because getSelectedPeriod reads whichever combo
    // belongs to the current kind.
    connect(cbxPeriodAll, &QComboBox::activated, this, &TfrmHint::cbxPeriodBarOnlyChange);
    connect(cbxPeriodRsi, &QComboBox::activated, this, &TfrmHint::cbxPeriodBarOnlyChange);
    connect(lstAdditional, &QListWidget::itemClicked, this, &TfrmHint::lstAdditionalClick);
    // Moving to a row with the keys loads it as a click does.
    connect(lstAdditional, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            lstAdditionalClick();
        }
    });
    // Watches the viewport and not the list, because the mouse presses below the rows arrive
    // there; see eventFilter.
    lstAdditional->viewport()->installEventFilter(this);
    // The test's keys reach the test from this window too, except those the focused control moves with.
    for (QWidget* c :
         std::initializer_list<QWidget*>{cbxChart, cbxPeriodBarOnly, cbxPeriodAll, cbxPeriodRsi, lstAdditional}) {
        KeptKeys::keep(c, KeptKeys::listKeys());
        KeptKeys::withhold(c, {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter});
    }
    // Its buttons are clicked, not focused: Space stays the test's NEXT here too.
    for (QWidget* b : std::initializer_list<QWidget*>{btnNew, btnDeleteAllChart, btnDeleteChart}) {
        b->setFocusPolicy(Qt::NoFocus);
    }
    // Shown beside the main window, which keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TfrmHint::setContextChecked(bool checked) {
    const QSignalBlocker quiet(chkContext);
    chkContext->setChecked(checked);
}

bool TfrmHint::eventFilter(QObject* watched, QEvent* event) {
    // A click below the rows ends the editing of a row: the combos then choose a line to add.
    if (watched == lstAdditional->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (lstAdditional->itemAt(press->position().toPoint()) == nullptr) {
            lstAdditional->clearSelection();
            // Blocks the signals so that clearing the current row does not reach the
            // currentRowChanged lambda.
            const QSignalBlocker block(lstAdditional);
            lstAdditional->setCurrentRow(-1);
            // Consumes the press so the list does not act on it. getSelectedIndex is then -1, and
            // the combos choose what Add appends.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The colour follows the position and not the entry: index 17 gives colour number 17 % 15 = 2. The
// text is escaped so that a "<" or "&" in a display text does not become markup.
QString TfrmHint::rowHtml(int index, const TLineChartSetupRecord& record) {
    const auto color = static_cast<std::int32_t>(TChartColor(TLineChartSetupList::colorNumberOf(index)).getColor());
    return QStringLiteral("<Font Color=\"") + colorToHtml(color) + QStringLiteral("\">■</Font> ") +
           QString::fromStdString(record.getDisplayText()).toHtmlEscaped();
}

int TfrmHint::getSelectedChart() const {
    return cbxChart->currentIndex();
}

// Group 1 uses the bar-only periods, group 2 all periods and group 3 the RSI periods; any other
// group has no period combo, and the result is nullptr.
QComboBox* TfrmHint::periodComboOf(int group) const {
    return group == 1 ? cbxPeriodBarOnly : group == 2 ? cbxPeriodAll : group == 3 ? cbxPeriodRsi : nullptr;
}

// Returns -1 when no kind is chosen, 0 for a kind with no period combo, and otherwise the index in
// that kind's combo.
int TfrmHint::getSelectedPeriod() const {
    const int kind = getSelectedChart();
    if (kind < 0) {
        return -1;
    }
    QComboBox* c = periodComboOf(TChartValueType(kind).getPeriodGroup());
    return c == nullptr ? 0 : c->currentIndex();
}

// Shows the period combo of the kind's group, or none for group 0 or a negative kind. It then
// writes the choice into the selected row, if there is one.
void TfrmHint::selectChart(int kind) {
    cbxChart->setCurrentIndex(kind);
    const int group = kind >= 0 ? TChartValueType(kind).getPeriodGroup() : 0;
    cbxPeriodBarOnly->setVisible(group == 1);
    cbxPeriodAll->setVisible(group == 2);
    cbxPeriodRsi->setVisible(group == 3);
    updateSelectedEntry();
}

void TfrmHint::selectPeriod(int period) {
    const int kind = getSelectedChart();
    if (kind < 0) {
        return;
    }
    // A kind with no period combo keeps its period; only updateSelectedEntry runs.
    if (QComboBox* c = periodComboOf(TChartValueType(kind).getPeriodGroup())) {
        c->setCurrentIndex(period);
    }
    updateSelectedEntry();
}

bool TfrmHint::holdsOscillatorsOrSays(int kind, int replacing) {
    if (lines().getCanHold(kind, replacing)) {
        return true;
    }
    // The limit is TLineChartSetupList::maxOscillators, which is 2, and the message is shown with
    // this window as its parent.
    Dialogs::message(MessageKind::Information,
                     tr("RSI と MACD は合わせて %1 つまで表示できます。").arg(TLineChartSetupList::maxOscillators),
                     QString(), this);
    return false;
}

void TfrmHint::updateSelectedEntry() {
    const int row = getSelectedIndex();
    // Acts only while a valid row is selected; with no selection the combos only choose what Add
    // will append.
    if (row >= 0 && row < lines().getCount() && getSelectedChart() >= 0 && getSelectedPeriod() != -1) {
        // Passing the row lets the check count that row's own oscillator as freed. If the change
        // would still exceed the panes, showSelectedEntry loads the row's stored kind and period
        // back into the combos.
        if (!holdsOscillatorsOrSays(getSelectedChart(), row)) {
            showSelectedEntry(); // the row's own kind back in the combos
            return;
        }
        // The row is written first, so that refreshList shows its new text; refreshList keeps the
        // selection.
        lines().setItem(row, getSelectedChart(), getSelectedPeriod());
        refreshList();
    }
}

int TfrmHint::getSelectedIndex() const {
    const QList<QListWidgetItem*> selected = lstAdditional->selectedItems();
    // With SingleSelection there is at most one selected item.
    return selected.isEmpty() ? -1 : lstAdditional->row(selected.first());
}

void TfrmHint::showSelectedEntry() {
    const int row = getSelectedIndex();
    if (row < 0 || row >= lines().getCount()) {
        return;
    }
    const TLineChartSetupRecord r = lines().getItem(row);
    // The kind is set before the period, because selectPeriod writes into the combo of the group
    // that selectChart has just chosen.
    selectChart(r.valueType.getSerial());
    selectPeriod(r.period.getSerial());
}

// Rebuilds every row, because the colours depend on position. The blocker stops currentRowChanged
// from reloading the combos during the rebuild. The old row is reselected only if it still exists:
// after the last row is deleted, the old index equals count and nothing is selected.
void TfrmHint::refreshList() {
    const int selected = getSelectedIndex();
    const QSignalBlocker block(lstAdditional);
    lstAdditional->clear();
    for (int i = 0; i < lines().getCount(); ++i) {
        lstAdditional->addItem(rowHtml(i, lines().getItem(i)));
    }
    if (selected >= 0 && selected < lstAdditional->count()) {
        lstAdditional->item(selected)->setSelected(true);
        lstAdditional->setCurrentRow(selected);
    }
}

void TfrmHint::redrawChart() {
    if (refreshPage) {
        refreshPage();
    }
}

void TfrmHint::btnNewClick() {
    // replacing is left at -1, so the check treats the entry as an addition. The new entry goes
    // last and takes the colour of that position.
    if (!holdsOscillatorsOrSays(getSelectedChart())) {
        return;
    }
    lines().add(getSelectedChart(), getSelectedPeriod());
    refreshList();
    redrawChart();
}

void TfrmHint::btnDeleteChartClick() {
    const int row = getSelectedIndex();
    if (row < 0 || row >= lines().getCount()) {
        return;
    }
    // Each later row moves up one place and takes the colour of its new position.
    lines().deleteItem(row);
    refreshList();
    redrawChart();
}

void TfrmHint::btnDeleteAllChartClick() {
    lines().clear();
    refreshList();
    redrawChart();
}

void TfrmHint::cbxChartChange() {
    // Redraws even with no row selected, when only the combos changed.
    selectChart(getSelectedChart());
    redrawChart();
}

void TfrmHint::cbxPeriodBarOnlyChange() {
    selectPeriod(getSelectedPeriod());
    redrawChart();
}

void TfrmHint::lstAdditionalClick() {
    showSelectedEntry();
}

void TfrmHint::closeEvent(QCloseEvent* event) {
    // The test needs this window while the program runs: the user's close (a window manager's menu or
    // key) is refused; the program's own closing is not.
    if (event->spontaneous()) {
        // The program's own close() is not spontaneous, so it goes ahead, accepted by default.
        event->ignore();
    }
}

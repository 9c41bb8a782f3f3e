/*
 * Builds the note editor from a TJournalNote and reads a new note back out of its controls through
 * note(). The tag list holds the user's known tags plus the note's own, checked where the note has
 * them. In note(), the checked tags, the typed new tags and the confidence buttons make up the
 * result, and summary() formats a kept note for display.
 */
#include "scoring/JournalNoteForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

TfrmJournalNote::TfrmJournalNote(const TJournalNote& note, const std::vector<std::string>& knownTags,
                                 const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmJournalNote");
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* textLabel = new QLabel(tr("メモ(&M):"), this);
    edtNoteText = new QLineEdit(QString::fromStdString(note.text), this);
    edtNoteText->setObjectName("edtNoteText");
    edtNoteText->setMinimumWidth(420);
    edtNoteText->setToolTip(tr("この答えについての一言 (Enter で保存、Esc で保存せずに閉じる)"));
    textLabel->setBuddy(edtNoteText);
    layout->addWidget(textLabel);
    layout->addWidget(edtNoteText);

    auto* tagsLabel = new QLabel(tr("タグ(&G): Space で付ける / 外す"), this);
    lstTags = new QListWidget(this);
    lstTags->setObjectName("lstTags");
    lstTags->setMaximumHeight(110);
    // Known tags come first in their given order, then the note's own tags that are not among
    // them.
    std::vector<std::string> offered = knownTags;
    for (const std::string& tag : note.tags) { // a note's own tags, even one no longer used elsewhere
        if (std::find(offered.begin(), offered.end(), tag) == offered.end()) {
            offered.push_back(tag);
        }
    }
    for (const std::string& tag : offered) {
        auto* item = new QListWidgetItem(QString::fromStdString(tag), lstTags);
        const bool checked = std::find(note.tags.begin(), note.tags.end(), tag) != note.tags.end();
        // The user-checkable flag lets Space toggle a tag, as the label says; the note's own tags
        // start checked.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    // With nothing to offer, the list and its label are hidden and the label's shortcut gets no
    // buddy.
    lstTags->setVisible(!offered.empty());
    tagsLabel->setVisible(!offered.empty());
    lstTags->installEventFilter(this); // Enter keeps the note here too
    tagsLabel->setBuddy(offered.empty() ? nullptr : lstTags);
    layout->addWidget(tagsLabel);
    layout->addWidget(lstTags);
    auto* newLabel = new QLabel(tr("新しいタグ(&N) (カンマで区切る):"), this);
    edtNewTags = new QLineEdit(this);
    edtNewTags->setObjectName("edtNewTags");
    edtNewTags->setToolTip(tr("例: ブレイクアウト, 早すぎた決済"));
    newLabel->setBuddy(edtNewTags);
    layout->addWidget(newLabel);
    layout->addWidget(edtNewTags);

    auto* confidenceRow = new QHBoxLayout;
    confidenceRow->addWidget(new QLabel(tr("自信:"), this));
    grpConfidence = new QButtonGroup(this);
    const QString captions[] = {tr("なし(&0)"), QStringLiteral("&1"), QStringLiteral("&2"), QStringLiteral("&3")};
    // Each button's id in the group is its confidence level, which note() reads back; a stored
    // confidence outside 0 to 3 leaves no button checked.
    for (int level = 0; level <= 3; ++level) {
        auto* button = new QRadioButton(captions[level], this);
        button->setObjectName(QStringLiteral("rdoConfidence%1").arg(level));
        button->setChecked(level == note.confidence);
        grpConfidence->addButton(button, level);
        confidenceRow->addWidget(button);
    }
    confidenceRow->addStretch();
    layout->addLayout(confidenceRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setText(tr("保存 (Enter)"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("閉じる (Esc)"));
    // As the default button, Save is pressed by Enter in either line edit.
    buttons->button(QDialogButtonBox::Save)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    edtNoteText->setFocus();
}

bool TfrmJournalNote::eventFilter(QObject* watched, QEvent* event) {
    // Return and Enter in the tag list accept the dialog and are consumed there; every other event
    // goes on to QDialog.
    if (watched == lstTags && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TJournalNote TfrmJournalNote::note() const {
    TJournalNote note;
    note.text = TJournalNote::textOf(edtNoteText->text().toStdString());
    // Each candidate goes through tagOf, and empty results and tags already added are skipped, so
    // checked tags keep their list order ahead of typed ones.
    const auto add = [&note](const std::string& typed) {
        const std::string tag = TJournalNote::tagOf(typed);
        if (!tag.empty() && std::find(note.tags.begin(), note.tags.end(), tag) == note.tags.end()) {
            note.tags.push_back(tag);
        }
    };
    for (int i = 0; i < lstTags->count(); ++i) {
        if (lstTags->item(i)->checkState() == Qt::Checked) {
            add(lstTags->item(i)->text().toStdString());
        }
    }
    // Typed tags split at ASCII commas, ideographic commas and semicolons, so "a、b,,a" adds a and
    // b once each.
    for (const QString& typed : edtNewTags->text().split(QRegularExpression(QStringLiteral("[,、;]")))) {
        add(typed.toStdString());
    }
    // checkedId is −1 when no button is checked, which is stored as 0, no confidence.
    note.confidence = std::max(0, grpConfidence->checkedId());
    return note;
}

// Empty text, no tags and confidence 0 are left out, and the remaining parts are joined with three
// spaces.
QString TfrmJournalNote::summary(const TJournalNote& note) {
    if (note.empty()) {
        return {};
    }
    QStringList parts;
    if (!note.text.empty()) {
        parts << tr("メモ: %1").arg(QString::fromStdString(note.text));
    }
    if (!note.tags.empty()) {
        QStringList tags;
        for (const std::string& tag : note.tags) {
            tags << QString::fromStdString(tag);
        }
        parts << tr("タグ: %1").arg(tags.join(QStringLiteral(", ")));
    }
    if (note.confidence > 0) {
        parts << tr("自信: %1").arg(note.confidence);
    }
    return parts.join(QStringLiteral("   "));
}

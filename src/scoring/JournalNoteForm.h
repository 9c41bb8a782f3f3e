#pragma once
// The small editor of an answer's journal note: a line of text, tags checked from the user's list or typed
// new, and a confidence of 1 to 3. Enter keeps the note, Esc closes without keeping it.
#include "scoring/Journal.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QLineEdit;
class QListWidget;

class TfrmJournalNote : public QDialog {
    Q_OBJECT
public:
    // Edits `note`; `knownTags` (every tag used so far) are offered to check.
    TfrmJournalNote(const TJournalNote& note, const std::vector<std::string>& knownTags, const QString& title,
                    QWidget* parent = nullptr);
    // The note as the editor holds it: the text on one line, the tags checked then the new ones typed
    // (separated by commas), each once.
    TJournalNote note() const;
    // The note as the chart shows it under the answer page: "メモ: … タグ: a, b 自信: 2"; empty for none.
    static QString summary(const TJournalNote& note);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls (tests find them by these object names).
    QLineEdit* edtNoteText;
    QListWidget* lstTags;
    QLineEdit* edtNewTags;
    QButtonGroup* grpConfidence;
};

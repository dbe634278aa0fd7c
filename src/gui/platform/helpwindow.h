#pragma once

#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QToolButton;

namespace yw {

// The program's own help viewer: one HTML page per topic number, "<n>.html" in the help folder,
// and the contents page "index.html" beside them. A bar above the page goes back and forward
// through the pages read, opens the contents and finds words on the page shown.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QString helpDir, QWidget *parent = nullptr);
    void showTopic(int topic);
    void showIndex();
    // Selects the next place of `text` on the shown page after the selection, starting again
    // from the top when the end is reached; false when the page does not have it at all.
    bool findOnPage(const QString &text);
    static QString topicFile(const QString &helpDir, int topic);
    static QString indexFile(const QString &helpDir);
    // Whether a file's bytes can be a page of the help: HTML text in UTF-8, not empty.
    static bool isHelpPage(const QByteArray &bytes);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Shows the page, or, where the file is missing or damaged, what is wrong with it.
    void showFile(const QString &file);
    // The page that says what is wrong with a help file, or nothing when it is a page.
    static QString faultPage(const QString &file);
    void searchEdited(const QString &text);
    void markSearch(bool found);

    QString m_dir;
    QToolButton *m_back;
    QToolButton *m_forward;
    QToolButton *m_index;
    QLineEdit *m_search;
    QTextBrowser *m_browser;
};

} // namespace yw

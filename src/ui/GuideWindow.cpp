// The learner's guide in a window: the Markdown built into the program, shown
// offline with its pictures.
#include "ui/GuideWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

GuideWindow::GuideWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GuideWindow"));
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("guide"));
    // The contents link to headings by their text, which Markdown gives no
    // anchors here: such a link scrolls to the heading; others open outside.
    browser->setOpenLinks(false);
    connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (!link.fragment().isEmpty() && (link.isRelative() || link.scheme() == "qrc"))
            ShowHeading(link.fragment());
        else
            QDesktopServices::openUrl(link);
    });
    browser->setSource(QUrl(GuideSource), QTextDocument::MarkdownResource);
    browser->document()->setDocumentMargin(16);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    setWindowTitle(Title().isEmpty() ? QStringLiteral("使い方") : Title());
    resize(720, 640);
    setMinimumSize(320, 240);
    browser->setFocus();
}

bool GuideWindow::ShowHeading(const QString& heading)
{
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() > 0 && b.text() == heading) {
            const QRectF at = browser->document()->documentLayout()->blockBoundingRect(b);
            browser->verticalScrollBar()->setValue(static_cast<int>(at.top()));
            return true;
        }
    }
    return false;
}

QString GuideWindow::Title() const
{
    // The first heading of the first level.
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() == 1)
            return b.text();
    }
    return {};
}

/*
 * Lets a box take one local file dropped onto it, through an event filter on its drag and drop
 * events. A drag that carries such a file is accepted as a copy. A drop of that file queues its
 * opening for the event loop. Any other drag is passed on to the box unchanged.
 */
#include "actions/DataDrop.h"

#include "actions/DataFile.h"

#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

// The one local file that `data` carries; empty when it carries no file, or
// several, or a remote address.
QString DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

class DropFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            // Returning false leaves the event to the box, so dropped text, several files or a
            // remote address go through the box's own handling.
            if (DroppedFile(drag->mimeData()).isEmpty())
                return false;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = DroppedFile(drop->mimeData());
            if (path.isEmpty())
                return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // A guarded pointer and a zero-delay timer make the file open only after the drop has
            // ended, and not at all if the box is deleted before then.
            QPointer<QWidget> box = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, box, [box, path] {
                if (box)
                    OpenDataFileOrSayWhy(*box, path);
            });
            return true;
        }
        default:
            return false;
        }
    }
};

}  // namespace

void AcceptDroppedDataFiles(QWidget& box)
{
    box.setAcceptDrops(true);
    box.installEventFilter(new DropFilter(&box));
}

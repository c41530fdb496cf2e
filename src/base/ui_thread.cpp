// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

bool OnUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void RunOnUiThread(const std::function<void()>& work) {
    // Without an application object there is no other thread to hand the work to.
    if (QCoreApplication::instance() == nullptr || OnUiThread()) {
        work();
        return;
    }
    // A blocking queued call made from the user-interface thread itself would wait on its own
    // event loop forever, hence the check above. Capturing `work` by reference holds because this
    // call returns only after the work has run.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&work] { work(); }, Qt::BlockingQueuedConnection);
}

void PostToUiThread(std::function<void()> work) {
    if (QCoreApplication::instance() == nullptr) {
        work();
        return;
    }
    // The work is moved into the queue because it runs after this function has returned.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

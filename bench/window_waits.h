// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benches that drive the whole window share: a power-off that never happens, paths
// handed to Qt, and serving events until something is over.

#include "power/power_off_request.h"

#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>

// The bench never powers anything off.
class NoPowerOff : public PowerOffRequest {
public:
    bool ShutDownPC() override { return false; }
};

inline QString ToQString(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// Serves events until `done` holds; looking every 5 ms costs next to nothing and blurs the
// end by at most that.
inline void ServeEventsUntil(const std::function<bool()>& done) {
    if (done()) {
        return;
    }
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done()) {
            loop.quit();
        }
    });
    look.start(5);
    loop.exec();
}

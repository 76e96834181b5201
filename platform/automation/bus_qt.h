#pragma once
// Qt side of the bus layer, for the layer's own sources only; bus_qt.cpp
// implements the bus (bus.h) on it.
#include "platform/automation/bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariant>

namespace tamo::automation {

struct Bus::Impl {
    explicit Impl(QDBusConnection c, bool own) : conn(std::move(c)), owned(own) {}
    ~Impl();
    QDBusConnection conn;
    bool owned;  // connected by us under a name of our own: disconnect at the end
};

struct Call::Impl {
    explicit Impl(const QDBusPendingCall& c) : pending(c) {}
    QDBusPendingCall pending;
};

QVariant toQVariant(const Value& v);
Value fromQVariant(const QVariant& v);
QVariantList toQVariantList(const Values& vs);
Values fromQVariantList(const QVariantList& vs);

}  // namespace tamo::automation

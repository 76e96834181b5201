// Precompiled for targets that use Qt: the standard headers and the Qt
// classes most sources include.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include "std.h"

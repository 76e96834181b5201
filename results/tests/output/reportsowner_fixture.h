// The output dialog's owner for the list writers' tests: a report table of
// its own (emptied, the test adds its entries) and a plain owner window.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "data/oxreports.h"
#include "results/output/oxreportsdialog.h"

namespace tamo::results::test {

struct ListWriterOwner : OXREPORTSOWNER {
    explicit ListWriterOwner(const std::string& table) : reports(table) { reports.reports.clear(); }
    const data::OXREPORTS* OREPORTS() const override { return &reports; }
    QWidget* ownerWindow() const override { return window.get(); }
    data::OXREPORTS reports;
    std::unique_ptr<QDialog> window = std::make_unique<QDialog>();
};

}  // namespace tamo::results::test

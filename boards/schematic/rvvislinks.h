#pragma once
// The drawing visualisation to which the schematic error log hands an object
// for display. The CAD visualisation (editions/cadvis) installs it at
// start-up; the built-in keeps the records it is given and its dialog shows
// the notice that the step is not available.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tamo::boards::schematic {

// The object list of the visualisation: records made of blocks (a tag line,
// value lines, "[ENDOBJECT]"), kept per drawing.
class VisualisationList {
public:
    VisualisationList();
    bool REINIT();
    // Adds the blocks of a text.
    bool ADDVISDATA(const std::string& text);
    bool SORT();

    // The blocks as added (one text per block, its lines ended by CR LF).
    const std::vector<std::string>& blocks() const { return blocks_; }

private:
    std::vector<std::string> blocks_;
};

// The visualisation dialog for such a list.
class VisualisationDialog {
public:
    VisualisationDialog(QWidget* owner, bool calledByCad, VisualisationList& list);
    void CAPTION(const std::string& caption) { caption_ = caption; }
    const std::string& CAPTION() const { return caption_; }
    void SHOW();

private:
    QWidget* owner_;
    bool calledByCad_;
    VisualisationList& list_;
    std::string caption_;
};

struct RVVISLINKS {
    // Creating the list reads the project's drawing list.
    std::function<void(VisualisationList&)> init;
    std::function<void(QWidget* owner, bool calledByCad, VisualisationList& list, const std::string& caption)> show;
};
// Empty members fall back to the built-ins.
void setRvVisLinks(RVVISLINKS links);

}  // namespace tamo::boards::schematic

/*
 * Lets the book editor's links reach the text system: one object answers for the configured
 * program and starts it through LAUNCHTEXTSYS.
 */
#include "results/output/textbooktextsys.h"

#include <string>

#include "results/output/textsys.h"
#include "tender/legacy/textbooklinks.h"

namespace tamo::results {

namespace {

class TextSystemForBooks : public tender::TextBookLinks {
public:
    std::string textSysProgram() override {
        int top = 0, left = 0, length = 0;
        std::string program;
        (void)GETTEXTSYSCFG(top, left, length, program);
        return program;
    }
    bool launchTextSys(const std::string& program, const std::string& file) override {
        return LAUNCHTEXTSYS(program, file, true);
    }
};

// Only its address is handed over, so it has to be an object that lasts as long as the program.
TextSystemForBooks g_textSystemForBooks;

}  // namespace

void installTextBookTextSystem() { tender::setTextBookLinks(&g_textSystemForBooks); }

}  // namespace tamo::results

// fakeluxoma: plays the lighting program Luxoma for the converter's tests.
//
// It creates the command block "LuxomaTest" (4096 bytes) as its owner and
// polls it. Command 5 imports the XML file named by the text: the file is
// rewritten in the result form (the file named by FAKELUXOMA_RESULT when
// set, else made from the export form) and the status set to 2. Command 4
// sets status 2 and ends. Every command is appended to FAKELUXOMA_LOG as
// "<code>|<text>|<status>"; the arguments as "args|...".
// FAKELUXOMA_MODE: "fail" (status 3), "die" (ends while the status is 1),
// "removexml" (deletes the XML file, status 2), "noblock" (never creates
// the block), "once" (ends after its answer to the first command, as a user
// closing Luxoma after the import).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "converter/core/dom.h"
#include "converter/core/scfilemapping.h"
#include "platform/fs/fs.h"
#include "platform/xml/xml.h"

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void logLine(const std::string& line) {
    const std::string file = env("FAKELUXOMA_LOG");
    if (!file.empty()) std::ofstream(file, std::ios::app) << line << "\n";
}

void copyAttributes(const tamo::xml::Element& from, const tamo::xml::Element& to) {
    for (const char* a : {"X", "Y", "Z"})
        if (from.hasAttribute(a)) to.setAttribute(a, from.attribute(a));
}

// The export form turned into a result form, as Luxoma would give it back.
bool answer(const std::string& xmlPath) {
    const std::string canned = env("FAKELUXOMA_RESULT");
    if (!canned.empty()) {
        const auto bytes = tamo::fs::readFile(canned);
        return bytes && tamo::fs::writeFileAtomic(xmlPath, *bytes, false);
    }
    tamo::xml::Document in;
    if (!in.load(xmlPath)) return false;
    const std::filesystem::path folder = tamo::fs::exchangeFolder();
    const std::string schedule = (folder / "SCHEDULE.VSC").string();
    std::ofstream(schedule) << "fake luminaire schedule\n";

    tamo::xml::Document out;
    const tamo::xml::Element root = out.createRoot("VLTLighting");
    const tamo::xml::Element general = root.append("General");
    vlt::AddXmlElement(general, "Version", "2.0");
    vlt::AddXmlElement(general, "ScheduleFilePath", schedule);
    int typeNo = 0;
    for (const tamo::xml::Element& room : in.root().select("./Room")) {
        const tamo::xml::Element r = root.append("Room");
        vlt::AddXmlElement(r, "ID", room.selectFirst("./ID").text());
        const tamo::xml::Element refl = r.append("Reflectances");
        vlt::SetXmlAttribute(refl, "Ceiling", 0.7);
        vlt::SetXmlAttribute(refl, "Wall", 0.5);
        vlt::SetXmlAttribute(refl, "Floor", 0.2);
        for (const tamo::xml::Element& type : room.select("./LuminaireType")) {
            ++typeNo;
            const std::string ies = (folder / ("FAKE" + std::to_string(typeNo) + ".IES")).string();
            std::ofstream(ies) << "IESNA:LM-63-2002\nTILT=NONE\n";
            const tamo::xml::Element t = r.append("LuminaireType");
            vlt::AddXmlElement(t, "ID", type.selectFirst("./ID").text());
            vlt::AddXmlElement(t, "PhotometricFile", ies);
            vlt::AddXmlElement(t, "GeometricType", 0);
            const tamo::xml::Element dims = t.append("Dimensions");
            vlt::SetXmlAttribute(dims, "X", 0.6);
            vlt::SetXmlAttribute(dims, "Y", 1.2);
            vlt::SetXmlAttribute(dims, "Z", 0.1);
            vlt::AddXmlElement(t, "Load", 36.0f);
            vlt::AddXmlElement(t, "LightLossFactor", 0.8f);
            vlt::AddXmlElement(t, "Manufacturer", "Fake Lighting");
            vlt::AddXmlElement(t, "ProductCode", "FL-" + std::to_string(typeNo));
            vlt::AddXmlElement(t, "ProductDescription", "Fake luminaire " + std::to_string(typeNo));
            vlt::AddXmlElement(t, "LampDescription", "LED 36 W");
            vlt::AddXmlElement(t, "MountingType", "recessed");
            const tamo::xml::Element origin = t.append("LCSOrigin");
            vlt::SetXmlAttribute(origin, "X", 0), vlt::SetXmlAttribute(origin, "Y", 0),
                vlt::SetXmlAttribute(origin, "Z", 0);
            const tamo::xml::Element poly = t.append("Polygon");
            for (auto [x, y] : {std::pair{0.0, 0.0}, {0.6, 0.0}, {0.6, 1.2}, {0.0, 1.2}}) {
                const tamo::xml::Element v = poly.append("Vertex");
                vlt::SetXmlAttribute(v, "X", x), vlt::SetXmlAttribute(v, "Y", y), vlt::SetXmlAttribute(v, "Z", 0);
            }
            for (const tamo::xml::Element& lum : type.select("./Luminaire")) {
                const tamo::xml::Element l = t.append("Luminaire");
                copyAttributes(lum.selectFirst("./Insertion"), l.append("Insertion"));
                const tamo::xml::Element lcs = l.append("LCS");
                for (const char* row : {"i", "j", "k"})
                    copyAttributes(lum.selectFirst(std::string("./LCS/") + row), lcs.append(row));
            }
        }
    }
    const tamo::xml::Element zone = root.append("CalculationZone");
    vlt::AddXmlElement(zone, "Name", "Work plane");
    const tamo::xml::Element o = zone.append("Origin");
    vlt::SetXmlAttribute(o, "X", 0), vlt::SetXmlAttribute(o, "Y", 0), vlt::SetXmlAttribute(o, "Z", 0.85);
    const tamo::xml::Element p = zone.append("Point");
    vlt::SetXmlAttribute(p, "X", 1), vlt::SetXmlAttribute(p, "Y", 1), vlt::SetXmlAttribute(p, "Z", 0.85);
    vlt::SetXmlAttribute(p, "Value", 500);
    return out.save(xmlPath);
}

}  // namespace

int main(int argc, char** argv) {
    std::string args = "args";
    for (int i = 1; i < argc; ++i) args += std::string("|") + argv[i];
    logLine(args);
    const std::string mode = env("FAKELUXOMA_MODE");
    if (mode == "noblock") {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        return 0;
    }
    vlt::scFileMapping block;
    try {
        block.CreateFileMapping("LuxomaTest", 4096, false);
    } catch (const vlt::VLTError& e) {
        std::fprintf(stderr, "fakeluxoma: %s\n", e.description.c_str());
        return 1;
    }
    // Ends by itself after a minute without a close command.
    for (int tick = 0; tick < 6000; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (block.ReadLong(4) != 1) continue;
        const std::int32_t code = block.ReadLong(0);
        // The converter writes the status before the text: give the text a
        // moment to arrive, as a program answering at its own pace would.
        std::string text = code == 5 ? block.ReadString(8) : "";
        for (int wait = 0; code == 5 && text.empty() && wait < 200; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            text = block.ReadString(8);
        }
        if (mode == "die") {
            logLine(std::to_string(code) + "|" + text + "|died");
            _exit(0);  // gone without a word, the block left behind
        }
        std::int32_t status = 2;
        if (code == 5) {
            if (mode == "fail")
                status = 3;
            else if (mode == "removexml")
                std::filesystem::remove(text);
            else if (!answer(text))
                status = 3;
        }
        logLine(std::to_string(code) + "|" + text + "|" + std::to_string(status));
        block.WriteLong(status, 4);
        if (code == 4 || mode == "once") return 0;
    }
    return 0;
}

/*
 * Turns the XML elements of a design file into a tree of DesignNode values. node() reads the
 * attributes shared by all kinds, then picks the reader for the element's tag; readChildren and
 * readButton call node() again for nested elements. Mistakes come in two grades: fault() throws
 * and ends the reading in progress, while unknown attributes and missing picture files only add to
 * warnings_. Colours and named text formats are looked up as attributes are read, so the palette
 * and the formats must be filled beforehand.
 */
#include "platform/design/DesignNodeReader.h"

#include <algorithm>
#include <utility>

#include "platform/design/DesignValues.h"

namespace platform {

namespace {

// Must list every attribute that node() reads for all tags alike, or correct files would draw
// warnings. Kinds with attributes of their own pass those as a second set.
const std::set<std::string> kPlacementAttributes = {
    "name",  "x",       "y",    "scaleX", "scaleY",    "rotation",
    "alpha", "visible", "grid", "tint",   "touchable", "childrenTouchable",
    "mask"};

}  // namespace

// readText repeats these names in its own list, so a new format attribute has to be added there,
// here and in format().
const std::set<std::string> DesignNodeReader::kFormatAttributes = {
    "family", "size", "color", "bold", "italic", "underline", "align", "leading", "letterSpacing"};

// A missing attribute reads as empty text, so callers first test that it is present. The
// dereference at the end relies on fault() throwing.
std::uint32_t DesignNodeReader::color(pugi::xml_node node, const char* attribute) const {
    std::string text = node.attribute(attribute).value();
    auto value = DesignValues::color(text, palette_);
    if (!value) fault(node, std::string(attribute) + " \"" + text + "\" is not a colour");
    return *value;
}

// The fallback stands in only for a missing attribute. One that is present but malformed is a
// fault, so a typing slip is not silently replaced by the default.
double DesignNodeReader::number(pugi::xml_node node, const char* attribute, double fallback) const {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return fallback;
    auto value = DesignValues::number(a.value());
    if (!value) fault(node, std::string(attribute) + " \"" + a.value() + "\" is not a number");
    return *value;
}

bool DesignNodeReader::flag(pugi::xml_node node, const char* attribute, bool fallback) const {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return fallback;
    auto value = DesignValues::flag(a.value());
    if (!value) fault(node, std::string(attribute) + " \"" + a.value() + "\" is not true or false");
    return *value;
}

// A missing attribute and an empty one both read as "", so both are refused.
std::string DesignNodeReader::required(pugi::xml_node node, const char* attribute) const {
    std::string value = node.attribute(attribute).value();
    if (value.empty()) fault(node, "<" + std::string(node.name()) + "> needs " + attribute);
    return value;
}

// A name found in neither set is reported and otherwise ignored: scalex="2" adds a warning, scaleX
// keeps its fallback, and the node is still read.
void DesignNodeReader::checkAttributes(pugi::xml_node node, const std::set<std::string>& known,
                                       const std::set<std::string>& more) {
    for (pugi::xml_attribute a : node.attributes()) {
        if (known.count(a.name()) == 0 && more.count(a.name()) == 0) {
            warnings_.push_back(where(node) + ": unknown attribute " + a.name() + " on <" +
                                node.name() + ">");
        }
    }
}

std::string DesignNodeReader::where(pugi::xml_node node) const {
    return label_ + ":" + std::to_string(lineOf(node));
}

int DesignNodeReader::lineOf(pugi::xml_node node) const {
    return lines_.lineOf(node.offset_debug());
}

// Never returns. The element goes along with the reason so that whoever catches it can tell the
// line.
void DesignNodeReader::fault(pugi::xml_node node, std::string reason) const {
    throw DesignFault{node, std::move(reason)};
}

// Works on its own copy of base and replaces just what the element writes: a bold base of size 20
// with size="14" gives size 14, still bold.
text::TextFormat DesignNodeReader::format(pugi::xml_node node, text::TextFormat base) const {
    if (node.attribute("family")) base.family = node.attribute("family").value();
    base.size = number(node, "size", base.size);
    if (node.attribute("color")) base.color = color(node, "color");
    base.bold = flag(node, "bold", base.bold);
    base.italic = flag(node, "italic", base.italic);
    base.underline = flag(node, "underline", base.underline);
    if (node.attribute("align")) {
        auto align = DesignValues::align(node.attribute("align").value());
        if (!align) fault(node, "align must be left, center, right or justify");
        base.align = *align;
    }
    base.leading = number(node, "leading", base.leading);
    base.letterSpacing = number(node, "letterSpacing", base.letterSpacing);
    return base;
}

// Written values replace those of base and are not added to them: with a base at x 10, y 5, an
// element with x="30" lands at x 30, y 5.
DesignPlacement DesignNodeReader::placement(pugi::xml_node node,
                                            const DesignPlacement& base) const {
    DesignPlacement p;
    p.x = number(node, "x", base.x);
    p.y = number(node, "y", base.y);
    p.scaleX = number(node, "scaleX", base.scaleX);
    p.scaleY = number(node, "scaleY", base.scaleY);
    p.rotation = number(node, "rotation", base.rotation);
    p.alpha = number(node, "alpha", base.alpha);
    p.visible = flag(node, "visible", base.visible);
    return p;
}

DesignNode DesignNodeReader::node(pugi::xml_node element) {
    std::string kind = element.name();
    DesignNode n;
    n.source = {label_, lineOf(element)};
    n.name = element.attribute("name").value();
    n.placement = placement(element);
    if (element.attribute("grid")) {
        auto grid = DesignValues::rect(element.attribute("grid").value());
        if (!grid) fault(element, "grid must be four numbers: x, y, width, height");
        n.grid = grid;
    }
    if (element.attribute("tint")) n.tint = color(element, "tint");
    n.touchable = flag(element, "touchable", true);
    // A button takes the touch itself, whatever part of its states is under the finger.
    n.childrenTouchable = flag(element, "childrenTouchable", kind != "button");
    n.mask = element.attribute("mask").value();

    if (kind == "container" || kind == "clip") {
        // The kind is set before the children are read, because readChildren uses it to refuse
        // frames in a container.
        n.kind = kind == "clip" ? DesignNode::Kind::Clip : DesignNode::Kind::Container;
        checkAttributes(element, kPlacementAttributes);
        readChildren(element, n);
    } else if (kind == "shape") {
        n.kind = DesignNode::Kind::Shape;
        checkAttributes(element, kPlacementAttributes);
        readSteps(element, n);
    } else if (kind == "bitmap" || kind == "icon") {
        n.kind = kind == "icon" ? DesignNode::Kind::Icon : DesignNode::Kind::Bitmap;
        checkAttributes(element, kPlacementAttributes, {"src", "width", "height", "smoothing"});
        n.file = file(element);
        n.width = number(element, "width", 0);
        n.height = number(element, "height", 0);
        // A bitmap may leave its size at 0 and keep the picture's, but an icon is rendered to the
        // size given here and has no other to fall back on.
        if (n.kind == DesignNode::Kind::Icon && (n.width <= 0 || n.height <= 0)) {
            fault(element, "an icon needs a width and a height above 0");
        }
        n.smoothing = flag(element, "smoothing", true) ? Smoothing::On : Smoothing::Off;
    } else if (kind == "text") {
        n.kind = DesignNode::Kind::Text;
        readText(element, n);
    } else if (kind == "button") {
        n.kind = DesignNode::Kind::Button;
        checkAttributes(element, kPlacementAttributes, {"class"});
        n.className = element.attribute("class").value();
        readButton(element, n);
    } else if (kind == "instance") {
        n.kind = DesignNode::Kind::Instance;
        checkAttributes(element, kPlacementAttributes, {"symbol"});
        // Only the name is stored, without a lookup, so the symbol may be defined further down or
        // in another file.
        n.symbol = required(element, "symbol");
    } else {
        fault(element, "unknown element <" + kind + ">");
    }
    return n;
}

// Children and frames of a container, a clip or a symbol's root.
void DesignNodeReader::readChildren(pugi::xml_node element, DesignNode& n) {
    // Frames are set aside until the plain children are read, so a frame can show a child that is
    // written after it in the file.
    std::vector<pugi::xml_node> frameElements;
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string(child.name()) == "frame") {
            frameElements.push_back(child);
        } else {
            n.children.push_back(node(child));
        }
    }
    // Without frames the children may be unnamed or share names; the naming rules below apply to a
    // timeline only.
    if (frameElements.empty()) return;
    if (n.kind == DesignNode::Kind::Container) fault(element, "only a clip has frames");
    std::set<std::string> names;
    for (const DesignNode& child : n.children)
        addTimelineName(element, child, names);
    for (pugi::xml_node frameElement : frameElements) {
        checkAttributes(frameElement, {"label"});
        DesignFrame frame;
        frame.label = frameElement.attribute("label").value();
        for (pugi::xml_node item : frameElement.children()) {
            if (item.type() != pugi::node_element) continue;
            if (std::string(item.name()) == "show") {
                checkAttributes(
                    item, {"name", "x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible"});
                std::string name = required(item, "name");
                // The search also covers inline parts of earlier frames, already added to
                // n.children, so frame 2 can show a part written in frame 1 but not the other way
                // round.
                auto declared = std::find_if(n.children.begin(), n.children.end(),
                                             [&](const DesignNode& c) { return c.name == name; });
                if (declared == n.children.end()) {
                    fault(item, "the clip has no child named " + name);
                }
                frame.children.push_back({name, placement(item, declared->placement)});
            } else {
                // A part written inside a frame is a timeline child shown in that frame.
                DesignNode inline_ = node(item);
                if (inline_.name.empty()) {
                    // Both numbers count from 1, as neither the frame nor the part has been added
                    // yet: the third entry of the second frame becomes frame2-part3. Shown
                    // children count as entries too.
                    inline_.name = "frame" + std::to_string(n.frames.size() + 1) + "-part" +
                                   std::to_string(frame.children.size() + 1);
                }
                addTimelineName(item, inline_, names);
                frame.children.push_back({inline_.name, inline_.placement});
                n.children.push_back(std::move(inline_));
            }
        }
        n.frames.push_back(std::move(frame));
    }
    n.kind = DesignNode::Kind::Clip;
}

// The fault points at element: the clip itself for children declared outside frames, the part's
// own line for inline ones. Inline parts arrive with a name, so only the outside children can fail
// the first test.
void DesignNodeReader::addTimelineName(pugi::xml_node element, const DesignNode& child,
                                       std::set<std::string>& names) const {
    if (child.name.empty()) {
        fault(element, "a clip with frames needs a name on every child declared outside them");
    }
    if (!names.insert(child.name).second) {
        fault(element, "two children of the clip are named " + child.name);
    }
}

void DesignNodeReader::readSteps(pugi::xml_node element, DesignNode& n) {
    for (pugi::xml_node step : element.children()) {
        if (step.type() != pugi::node_element) continue;
        std::string kind = step.name();
        DesignShapeStep s;
        // One list serves all step kinds, so a radius on a rect is read and stored without a
        // warning.
        checkAttributes(step, {"x", "y", "width", "height", "radius", "points", "fill", "alpha",
                               "line", "lineColor", "lineAlpha"});
        if (kind == "rect") {
            s.kind = DesignShapeStep::Kind::Rect;
        } else if (kind == "roundRect") {
            s.kind = DesignShapeStep::Kind::RoundRect;
        } else if (kind == "circle") {
            s.kind = DesignShapeStep::Kind::Circle;
        } else if (kind == "polygon") {
            s.kind = DesignShapeStep::Kind::Polygon;
            auto points = DesignValues::points(step.attribute("points").value());
            if (!points || points->size() < 2) {
                fault(step, "points must be at least two x,y pairs");
            }
            s.points = *points;
        } else {
            fault(step, "unknown shape step <" + kind + ">");
        }
        s.x = number(step, "x", 0);
        s.y = number(step, "y", 0);
        s.width = number(step, "width", 0);
        s.height = number(step, "height", 0);
        s.radius = number(step, "radius", 0);
        // Left unset without the attribute, so having no fill stays distinct from a fill of colour
        // 0. The line thickness below works alike.
        if (step.attribute("fill")) s.fill = color(step, "fill");
        // On a step, alpha means the fill's alone; the line has lineAlpha.
        s.fillAlpha = number(step, "alpha", 1);
        if (step.attribute("line")) s.lineThickness = number(step, "line", 1);
        if (step.attribute("lineColor")) s.lineColor = color(step, "lineColor");
        s.lineAlpha = number(step, "lineAlpha", 1);
        n.steps.push_back(std::move(s));
    }
}

void DesignNodeReader::readText(pugi::xml_node element, DesignNode& n) {
    checkAttributes(element, kPlacementAttributes,
                    {"format", "width", "height", "multiline", "wordWrap", "autoSize", "html",
                     "type", "selectable", "family", "size", "color", "bold", "italic", "underline",
                     "align", "leading", "letterSpacing"});
    DesignText& t = n.text;
    text::TextFormat base;
    // The named format is the starting point and the element's own attributes override it. Without
    // a name the start is a default TextFormat.
    if (element.attribute("format")) {
        std::string name = element.attribute("format").value();
        auto found = formats_->find(name);
        if (found == formats_->end()) fault(element, "no text format named " + name);
        base = found->second;
    }
    t.format = format(element, base);
    t.width = number(element, "width", t.width);
    t.height = number(element, "height", t.height);
    t.multiline = flag(element, "multiline", false);
    t.wordWrap = flag(element, "wordWrap", false);
    t.html = flag(element, "html", false);
    t.selectable = flag(element, "selectable", false);
    if (element.attribute("autoSize")) {
        auto autoSize = DesignValues::autoSize(element.attribute("autoSize").value());
        if (!autoSize) fault(element, "autoSize must be none, left, center or right");
        t.autoSize = *autoSize;
    }
    std::string type = element.attribute("type").value();
    if (type == "input") {
        t.type = TextFieldType::Input;
    } else if (!type.empty() && type != "dynamic") {
        fault(element, "type must be dynamic or input");
    }
    // The text, with any HTML tags written inline kept as they were written.
    std::string content;
    // Pieces are joined in file order: a word, a b element and another word give three pieces, the
    // middle one printed with its tags. Tags stay whether or not html is set; that flag is only
    // stored.
    for (pugi::xml_node part : element.children()) {
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
            content += part.value();
        } else if (part.type() == pugi::node_element) {
            struct Collect : pugi::xml_writer {
                std::string text;
                void write(const void* data, size_t size) override {
                    text.append(static_cast<const char*>(data), size);
                }
            } writer;
            // Raw format adds no indentation or line breaks, and the writer appends because print
            // may deliver the element in several chunks.
            part.print(writer, "", pugi::format_raw);
            content += writer.text;
        }
    }
    // Trimming the joined text, not each piece, keeps a space between a word and the tag after it.
    t.content = DesignValues::trim(content);
}

void DesignNodeReader::readButton(pugi::xml_node element, DesignNode& n) {
    static const std::pair<const char*, DesignNode::ButtonPart> kParts[] = {
        {"up", DesignNode::ButtonPart::Up},
        {"over", DesignNode::ButtonPart::Over},
        {"down", DesignNode::ButtonPart::Down},
        {"hit", DesignNode::ButtonPart::Hit},
    };
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        auto part = std::find_if(std::begin(kParts), std::end(kParts), [&](const auto& p) {
            return child.name() == std::string(p.first);
        });
        if (part == std::end(kParts)) {
            fault(child, "a button holds <up>, <over>, <down> and <hit>, not <" +
                             std::string(child.name()) + ">");
        }
        // Nodes are appended in file order, so a state written twice collects the nodes of both.
        for (pugi::xml_node item : child.children()) {
            if (item.type() == pugi::node_element) n.part(part->second).push_back(node(item));
        }
    }
    // An up state without elements counts as missing. The other three states may stay empty.
    if (n.part(DesignNode::ButtonPart::Up).empty()) fault(element, "a button needs an <up> state");
}

// A picture or icon path, relative to the design file's folder and never leaving it.
std::string DesignNodeReader::file(pugi::xml_node element) {
    std::string src = required(element, "src");
    std::filesystem::path relative(src);
    // Any ".." step is refused, even in a/../b.png, which would stay inside; a name such as
    // a..b.png passes, as whole path steps are compared. The root name test catches Windows paths
    // such as C:a.png, which are not absolute.
    bool escapes = relative.is_absolute() || relative.has_root_name() ||
                   std::any_of(relative.begin(), relative.end(),
                               [](const std::filesystem::path& p) { return p == ".."; });
    if (escapes) fault(element, "src \"" + src + "\" must be a path inside the design folder");
    std::filesystem::path resolved = folder_ / relative;
    std::error_code ignored;
    // The error_code form does not throw, so a file that cannot be examined counts as missing.
    // That is only a warning, and the path still goes into the node.
    if (!std::filesystem::is_regular_file(resolved, ignored)) {
        warnings_.push_back(where(element) + ": no file " + resolved.string());
    }
    return resolved.string();
}

}  // namespace platform

/*
 * Builds a tree of display objects from symbol descriptions. buildSymbol() makes a symbol's root
 * object, from a registered factory or as a plain clip or container, and fill() builds the
 * children and puts them in. buildNode() makes a child and then applies its name, placement and
 * other common settings. Nested containers and clips lead back to fill() and instances to
 * buildSymbol(), while depth_ counts the symbols being filled. Problems are reported as library
 * warnings, and a part that could not be made travels as null until the code that gathers the
 * parts skips it.
 */
#include "platform/design/DesignBuilder.h"

#include <cmath>
#include <map>

#include "platform/design/DesignBound.h"
#include "platform/design/DesignLibrary.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Button.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

namespace platform {

namespace {

void place(DisplayObject& object, const DesignPlacement& p) {
    object.setX(p.x);
    object.setY(p.y);
    object.setScaleX(p.scaleX);
    object.setScaleY(p.scaleY);
    object.setRotation(p.rotation);
    object.setAlpha(p.alpha);
    object.setVisible(p.visible);
}

// Masks name a sibling; they are linked once every sibling exists.
void linkMasks(const std::vector<DesignNode>& nodes,
               const std::vector<std::shared_ptr<DisplayObject>>& objects, DesignLibrary& library) {
    // The two lists run in step: objects[i] was built from nodes[i] and is null when that build
    // gave nothing. Dropping the nulls earlier would pair masks with the wrong objects.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].mask.empty() || !objects[i]) continue;
        std::shared_ptr<DisplayObject> mask;
        for (const auto& sibling : objects) {
            // The search does not stop at a match, so the last of several siblings with the same
            // name becomes the mask.
            if (sibling && sibling->name() == nodes[i].mask) mask = sibling;
        }
        // A match on the object itself counts as no match: it is left unmasked and the warning is
        // given.
        if (mask && mask != objects[i]) {
            objects[i]->setMask(mask);
        } else {
            library.warn(nodes[i].source.describe() + ": no sibling named " + nodes[i].mask +
                         " to mask " + nodes[i].name);
        }
    }
}

}  // namespace

std::shared_ptr<DisplayObject> DesignBuilder::buildSymbol(const std::string& name) {
    const DesignSymbol* symbol = library_.symbol(name);
    if (symbol == nullptr) return nullptr;
    // The outermost symbol starts at depth 0, so 24 nested symbols are built and the 25th gives
    // null. Plain containers and clips inside a symbol do not count.
    if (depth_ >= kMaximumDepth) {
        library_.warn(symbol->root.source.describe() + ": symbols nest deeper than " +
                      std::to_string(kMaximumDepth) + " levels at " + name +
                      " (does it hold itself?)");
        return nullptr;
    }
    // Stays raised while the symbol's parts are built and is lowered after fill(). A return added
    // in between must lower it too, or later siblings would reach the limit too early.
    ++depth_;
    std::shared_ptr<DisplayObject> object;
    if (!symbol->className.empty()) {
        if (const DesignLibrary::Factory* factory = library_.factory(symbol->className)) {
            object = (*factory)();
            if (!object) {
                library_.warn(symbol->root.source.describe() + ": the factory of class " +
                              symbol->className + " made nothing; built " + name + " without it");
            }
        } else {
            library_.warn(symbol->root.source.describe() + ": symbol " + name + " names class " +
                          symbol->className + ", which is not registered; built without it");
        }
    }
    // Reached without an object when the symbol names no class, the class is not registered or its
    // factory gave null. The kind of the root node then decides what is made.
    if (!object) {
        object = symbol->root.kind == DesignNode::Kind::Clip
                     ? std::static_pointer_cast<DisplayObject>(std::make_shared<Clip>())
                     : std::static_pointer_cast<DisplayObject>(std::make_shared<Container>());
    }
    // Fails only for a class that is neither clip nor container while the design has children or
    // frames for it. The object is still returned, without those parts.
    if (!fill(*object, symbol->root)) {
        library_.warn(symbol->root.source.describe() + ": class " + symbol->className +
                      " cannot hold the parts of " + name);
    }
    if (symbol->root.grid) object->setScale9Grid(*symbol->root.grid);
    --depth_;
    // Runs once the parts are in place, but for an instance before applyCommon(): the callback
    // does not yet see the instance's name, position or scale, and a name, placement, tint or
    // touch setting it makes on the object itself is overwritten afterwards.
    if (auto* bound = dynamic_cast<DesignBound*>(object.get())) bound->onDesignBuilt();
    return object;
}

bool DesignBuilder::fill(DisplayObject& target, const DesignNode& node) {
    // With nothing to put in, any class will do, so a symbol without parts may use one that holds
    // no children.
    if (node.children.empty() && node.frames.empty()) return true;
    std::vector<std::shared_ptr<DisplayObject>> objects;
    for (const DesignNode& child : node.children)
        objects.push_back(buildNode(child));
    // Comes before unnamed clip children get their private names, so a mask cannot match a made-up
    // name such as part2.
    linkMasks(node.children, objects, library_);

    auto* clip = dynamic_cast<Clip*>(&target);
    if (clip != nullptr) {
        // Without frames a clip shows every child as a container would, in one frame.
        std::vector<ClipFrame> frames;
        std::map<std::string, int> labels;
        std::vector<std::shared_ptr<DisplayObject>> timeline;
        std::vector<std::string> unnamed;
        // The number in a private name is the child's position in the design, counting children
        // that could not be built: if the second of three gave nothing, an unnamed third is still
        // part3.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (!objects[i]) continue;
            // Frames find their children by name; give unnamed ones a private name.
            if (objects[i]->name().empty()) objects[i]->setName("part" + std::to_string(i + 1));
            timeline.push_back(objects[i]);
        }
        if (node.frames.empty()) {
            ClipFrame only;
            // The state is read back from the built object, not from the node's placement, so a
            // picture's scale keeps the displayed size that applyCommon() multiplied in.
            for (const auto& object : timeline) {
                ChildState state;
                state.name = object->name();
                state.x = object->x();
                state.y = object->y();
                state.scaleX = object->scaleX();
                state.scaleY = object->scaleY();
                state.rotation = object->rotation();
                state.alpha = object->alpha();
                state.visible = object->visible();
                only.children.push_back(state);
            }
            frames.push_back(std::move(only));
        }
        for (std::size_t f = 0; f < node.frames.size(); ++f) {
            const DesignFrame& designFrame = node.frames[f];
            ClipFrame frame;
            for (const DesignFrameChild& shown : designFrame.children) {
                ChildState state;
                state.name = shown.name;
                state.x = shown.placement.x;
                state.y = shown.placement.y;
                state.scaleX = shown.placement.scaleX;
                state.scaleY = shown.placement.scaleY;
                state.rotation = shown.placement.rotation;
                state.alpha = shown.placement.alpha;
                state.visible = shown.placement.visible;
                frame.children.push_back(state);
            }
            frames.push_back(std::move(frame));
            // Labels map to frame numbers that start at 1, so a label on the first frame gives 1.
            // emplace() leaves an existing entry alone, so a repeated label keeps its earliest
            // frame.
            if (!designFrame.label.empty())
                labels.emplace(designFrame.label, static_cast<int>(f + 1));
        }
        clip->setTimeline(std::move(timeline), std::move(frames), std::move(labels));
        return true;
    }
    auto* container = dynamic_cast<Container*>(&target);
    if (container == nullptr) return false;
    if (!node.frames.empty()) {
        library_.warn(node.source.describe() + ": " + node.name +
                      " has frames but its class is not a clip; it shows its first frame");
        // Only children listed in the first frame are added, in the frame's order and with the
        // frame's placement. With children a, b and c and a first frame listing c and a, the
        // container gets c, then a, and b is dropped.
        for (const DesignFrameChild& shown : node.frames.front().children) {
            for (const auto& object : objects) {
                if (object && object->name() == shown.name) {
                    place(*object, shown.placement);
                    container->addChild(object);
                }
            }
        }
        return true;
    }
    for (const auto& object : objects) {
        if (object) container->addChild(object);
    }
    return true;
}

std::shared_ptr<DisplayObject> DesignBuilder::buildNode(const DesignNode& node) {
    std::shared_ptr<DisplayObject> object = makeObject(node);
    if (object) applyCommon(*object, node);
    return object;
}

std::shared_ptr<DisplayObject> DesignBuilder::makeObject(const DesignNode& node) {
    switch (node.kind) {
        case DesignNode::Kind::Container: {
            auto container = std::make_shared<Container>();
            fill(*container, node);
            return container;
        }
        case DesignNode::Kind::Clip: {
            auto clip = std::make_shared<Clip>();
            fill(*clip, node);
            return clip;
        }
        case DesignNode::Kind::Shape:
            return buildShape(node);
        case DesignNode::Kind::Bitmap:
            return buildPicture(node);
        case DesignNode::Kind::Icon:
            return buildIcon(node);
        case DesignNode::Kind::Text:
            return buildText(node);
        case DesignNode::Kind::Button:
            return buildButton(node);
        case DesignNode::Kind::Instance: {
            // buildSymbol() gives null for an unknown name without a warning, so the one that
            // points at this instance is raised here.
            if (!library_.hasSymbol(node.symbol)) {
                library_.warn(node.source.describe() + ": no symbol named " + node.symbol);
                return nullptr;
            }
            return buildSymbol(node.symbol);
        }
    }
    return nullptr;
}

void DesignBuilder::applyCommon(DisplayObject& object, const DesignNode& node) {
    object.setName(node.name);
    // A picture's or icon's scale already carries its displayed size; the design's scale
    // multiplies in.
    bool sized = node.kind == DesignNode::Kind::Bitmap || node.kind == DesignNode::Kind::Icon;
    // Saved first because place() overwrites the scale. A picture 200 pixels wide shown at 100
    // arrives with 0.5; a design scale of 2 then gives 2 * 0.5 = 1.
    double sizeX = sized ? object.scaleX() : 1;
    double sizeY = sized ? object.scaleY() : 1;
    place(object, node.placement);
    if (sized) {
        object.setScaleX(object.scaleX() * sizeX);
        object.setScaleY(object.scaleY() * sizeY);
    }
    // Replaces the grid buildSymbol() took from the symbol, so an instance can override it;
    // without one of its own the symbol's grid stays.
    if (node.grid) object.setScale9Grid(*node.grid);
    if (node.tint) object.setColorTransform(ColorTransform::tint(*node.tint));
    object.setTouchable(node.touchable);
    object.setChildrenTouchable(node.childrenTouchable);
}

std::shared_ptr<DisplayObject> DesignBuilder::buildShape(const DesignNode& node) {
    auto shape = std::make_shared<Shape>();
    for (const DesignShapeStep& step : node.steps) {
        if (step.fill) shape->beginFill(*step.fill, step.fillAlpha);
        // Set for every step, with -1 when the step has no thickness, so the line of the step
        // before does not carry over.
        shape->lineStyle(step.lineThickness ? *step.lineThickness : -1, step.lineColor,
                         step.lineAlpha);
        switch (step.kind) {
            case DesignShapeStep::Kind::Rect:
                shape->drawRect(step.x, step.y, step.width, step.height);
                break;
            case DesignShapeStep::Kind::RoundRect:
                // The step holds a corner radius and the call is given twice that: a radius of 8
                // is passed as 16.
                shape->drawRoundRect(step.x, step.y, step.width, step.height, step.radius * 2);
                break;
            case DesignShapeStep::Kind::Circle:
                shape->drawCircle(step.x, step.y, step.radius);
                break;
            case DesignShapeStep::Kind::Polygon:
                // Needs at least one point, since front() on an empty vector is undefined. The
                // closing lineTo() goes back to the first point, so three points give three drawn
                // sides.
                shape->moveTo(step.points.front().x, step.points.front().y);
                for (std::size_t i = 1; i < step.points.size(); ++i) {
                    shape->lineTo(step.points[i].x, step.points[i].y);
                }
                shape->lineTo(step.points.front().x, step.points.front().y);
                break;
        }
        if (step.fill) shape->endFill();
    }
    shape->lineStyle(-1);
    return shape;
}

std::shared_ptr<DisplayObject> DesignBuilder::buildPicture(const DesignNode& node) {
    // An unreadable picture still yields a Bitmap, only without pixels, so the part keeps its name
    // and placement and can still be found.
    auto pixels = library_.pictures().load(node.file);
    if (!pixels) library_.warn(node.source.describe() + ": cannot read the picture " + node.file);
    auto bitmap = std::make_shared<Bitmap>(pixels, node.smoothing);
    // The displayed size is kept as a scale, applied with the placement's.
    if (pixels && node.width > 0) bitmap->setScaleX(node.width / pixels->width());
    // Each axis is decided alone. A node with width 100 and height 0 on a picture of 200 by 80
    // gets a horizontal scale of 0.5 and keeps its vertical scale.
    if (pixels && node.height > 0) bitmap->setScaleY(node.height / pixels->height());
    return bitmap;
}

std::shared_ptr<DisplayObject> DesignBuilder::buildIcon(const DesignNode& node) {
    double scale = library_.iconScale();
    // Rounds up to whole pixels: 17 at scale 1.5 is 25.5 and gives 26. Taking off 1e-9 absorbs
    // floating-point excess: 100 * 1.1 comes out just above 110 and would otherwise become 111.
    // The minimum of 1 also keeps the divisions below from dividing by zero.
    int pixelWidth = std::max(1, static_cast<int>(std::ceil(node.width * scale - 1e-9)));
    int pixelHeight = std::max(1, static_cast<int>(std::ceil(node.height * scale - 1e-9)));
    // One text serves both cases: an unreadable file is reported now, while a readable one hands
    // the text to the icon source for a failure when it is drawn.
    std::string failure = node.source.describe() + ": cannot draw the icon " + node.file;
    auto bitmap = std::make_shared<Bitmap>(nullptr, Smoothing::On);
    // Drawn at the first paint: at start most icons belong to pages not yet shown.
    if (IconCache::readable(node.file))
        bitmap->setPixelSource(pixelWidth, pixelHeight,
                               library_.icons().source(node.file, pixelWidth, pixelHeight,
                                                       library_.warnLater(std::move(failure))));
    else
        library_.warn(failure);
    // Undoes the icon scale and the rounding: 26 pixels at 17/26 show as exactly 17 wide.
    // applyCommon() later multiplies in the design's own scale.
    bitmap->setScaleX(node.width / pixelWidth);
    bitmap->setScaleY(node.height / pixelHeight);
    return bitmap;
}

std::shared_ptr<DisplayObject> DesignBuilder::buildText(const DesignNode& node) {
    const DesignText& t = node.text;
    auto field = std::make_shared<TextField>();
    field->setDefaultTextFormat(t.format);
    field->setMultiline(t.multiline);
    field->setWordWrap(t.wordWrap);
    field->setType(t.type);
    field->setSelectable(t.selectable);
    field->setWidth(t.width);
    field->setHeight(t.height);
    if (t.html) {
        field->setHtmlText(t.content);
    } else {
        field->setText(t.content);
    }
    // Set last, when the format, size and content that automatic sizing may depend on are all in
    // place.
    field->setAutoSize(t.autoSize);
    return field;
}

std::shared_ptr<DisplayObject> DesignBuilder::stateObject(const std::vector<DesignNode>& nodes) {
    // Null tells buildButton() that the state is missing. A single node is used without a wrapper,
    // so if it cannot be built the state counts as missing too; several nodes always give a
    // container, even an empty one.
    if (nodes.empty()) return nullptr;
    if (nodes.size() == 1) return buildNode(nodes.front());
    auto container = std::make_shared<Container>();
    for (const DesignNode& node : nodes) {
        if (auto object = buildNode(node)) container->addChild(object);
    }
    return container;
}

std::shared_ptr<DisplayObject> DesignBuilder::buildButton(const DesignNode& node) {
    using Part = DesignNode::ButtonPart;
    std::shared_ptr<Button> button;
    if (!node.className.empty()) {
        if (const DesignLibrary::Factory* factory = library_.factory(node.className)) {
            button = std::dynamic_pointer_cast<Button>((*factory)());
            // Null both when the factory made nothing and when it made something other than a
            // Button; the plain button below covers either case.
            if (!button) {
                library_.warn(node.source.describe() + ": class " + node.className +
                              " is not a button; built a plain one");
            }
        } else {
            library_.warn(node.source.describe() + ": button names class " + node.className +
                          ", which is not registered; built a plain one");
        }
    }
    if (!button) button = std::make_shared<Button>();
    auto up = stateObject(node.part(Part::Up));
    auto over = stateObject(node.part(Part::Over));
    auto down = stateObject(node.part(Part::Down));
    // Missing states look like the up state.
    button->setUpState(up);
    button->setOverState(over ? over : up);
    // A missing down state takes the over state first and the up state only when that is missing
    // too. The fallback passes the same object, not a copy, so with only an up state all three
    // share it and a change to it shows in each.
    button->setDownState(down ? down : (over ? over : up));
    // The hit state has no fallback here: when missing, it is not set and the button keeps its own
    // default.
    if (auto hit = stateObject(node.part(Part::Hit))) button->setHitState(hit);
    // As with symbols, this comes before applyCommon(), so the states are set but the button's
    // name and placement are not.
    if (auto* bound = dynamic_cast<DesignBound*>(button.get())) bound->onDesignBuilt();
    return button;
}

}  // namespace platform

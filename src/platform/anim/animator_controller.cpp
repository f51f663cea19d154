/*
 * Builds an AnimatorController from JSON and checks it on the way. ReadController reads the
 * parameters and the states before the transitions, because ReadTransition turns state names into
 * indices and looks up parameter names in what has been read so far. Failures go into one shared
 * ReadContext with their place in the JSON, reading mostly carries on after them, and a single
 * check at the end withholds the controller if there were any. LoadController hands ReadController
 * to the resource loader as its parser.
 */
#include "platform/anim/animator_controller.h"

#include "platform/scene/template.h"

namespace platform::anim {
namespace {

void ReadIntegers(const Json& json, std::map<std::string, int>& out, ReadContext& context,
                  const std::string& pointer) {
    if (!json.is_object()) {
        return context.Fail(pointer, "expected an object of whole numbers by name");
    }
    for (const auto& [name, value] : json.items()) {
        // out[name] makes the entry before its value is read, so the name is in the map even when
        // ReadValue reports a bad value.
        ReadValue(value, out[name], context, pointer + "/" + name);
    }
}

// Fills one state key by key; a key that is left out keeps the default of AnimatorState. Only
// "name" is required, since "defaultState" and the transitions find states by it.
void ReadState(const Json& json, AnimatorState& state, ReadContext& context, const std::string& pointer) {
    if (!json.is_object() || !json.contains("name")) {
        return context.Fail(pointer, "a state needs a \"name\"");
    }
    for (const auto& [key, value] : json.items()) {
        const std::string at = pointer + "/" + key;
        if (key == "name") {
            ReadValue(value, state.name, context, at);
        } else if (key == "speed") {
            ReadValue(value, state.speed, context, at);
        } else if (key == "speedReference") {
            ReadValue(value, state.speedReference, context, at);
            // Checked only when the key is given: the default 0 means no reference, but an
            // explicit 0 is refused.
            if (state.speedReference <= 0) {
                context.Fail(at, "a speed reference is a speed above 0");
            }
        } else if (key == "clip") {
            std::string path;
            ReadValue(value, path, context, at);
            state.clip = LoadClip(path);
            // A clip that is named must load; only a state without the "clip" key may have none.
            if (!state.clip) {
                context.Fail(at, "the clip '" + path + "' cannot be read");
            }
        } else {
            context.Fail(at, "unknown key '" + key + "'");
        }
    }
}

void ReadTransition(const Json& json, const AnimatorController& controller, AnimatorTransition& transition,
                    ReadContext& context, const std::string& pointer) {
    if (!json.is_object()) {
        return context.Fail(pointer, "expected a transition object");
    }
    // Gives -1 after reporting an unknown name. That index may be stored in the transition, but
    // the failure keeps ReadController from returning the controller.
    auto stateNamed = [&](const Json& name, const std::string& at) {
        std::string text;
        ReadValue(name, text, context, at);
        const int index = controller.StateIndex(text);
        if (index < 0) {
            context.Fail(at, "no state '" + text + "'");
        }
        return index;
    };
    // "from" and "to" by reference: a copy of a value nested thousands deep would exhaust the stack.
    static const Json kAnyState = "*";
    static const Json kNoState;
    const auto given = json.find("from");
    const Json& from = given != json.end() ? *given : kAnyState;
    // "*" has its meaning only as the whole value; inside a list it is looked up like a state
    // name.
    if (from.is_array()) {
        for (size_t i = 0; i < from.size(); ++i) {
            transition.from.push_back(stateNamed(from[i], pointer + "/from/" + std::to_string(i)));
        }
    } else if (from != "*") {
        transition.from.push_back(stateNamed(from, pointer + "/from"));
    }
    const auto to = json.find("to");
    transition.to = stateNamed(to != json.end() ? *to : kNoState, pointer + "/to");
    for (const auto& [key, value] : json.items()) {
        const std::string at = pointer + "/" + key;
        if (key == "from" || key == "to") {
            continue;
        }
        if (key == "when") {
            ReadIntegers(value, transition.when, context, at);
            for (const auto& [name, v] : transition.when) {
                if (!controller.parameters.contains(name)) {
                    context.Fail(at + "/" + name, "no parameter '" + name + "'");
                }
            }
        } else if (key == "trigger") {
            ReadValue(value, transition.trigger, context, at);
        } else if (key == "exitTime") {
            // Read into a plain float first; assigning it sets the optional, so a given 0 differs
            // from no exit time at all.
            float exitTime = 0;
            ReadValue(value, exitTime, context, at);
            transition.exitTime = exitTime;
        } else if (key == "duration") {
            ReadValue(value, transition.duration, context, at);
        } else if (key == "restart") {
            ReadValue(value, transition.restart, context, at);
        } else {
            context.Fail(at, "unknown key '" + key + "'");
        }
    }
}

}  // namespace

// Goes through the states in order, so the first of two with the same name wins; -1 when there is
// none.
int AnimatorController::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<const AnimatorController> ReadController(const Json& json, ReadContext& context) {
    // An empty list is refused too, so the default index 0 names a real state when "defaultState"
    // is left out.
    if (!json.is_object() || !json.contains("states") || !json["states"].is_array() ||
        json["states"].empty()) {
        context.Fail("", "a controller needs a list of \"states\"");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    if (json.contains("parameters")) {
        ReadIntegers(json["parameters"], controller->parameters, context, "/parameters");
    }
    const Json& states = json["states"];
    // Sized up front so that index i here is entry i of the JSON list, which is the number that
    // transitions and defaultState store.
    controller->states.resize(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        ReadState(states[i], controller->states[i], context, "/states/" + std::to_string(i));
    }
    if (json.contains("defaultState")) {
        std::string name;
        ReadValue(json["defaultState"], name, context, "/defaultState");
        controller->defaultState = controller->StateIndex(name);
        if (controller->defaultState < 0) {
            context.Fail("/defaultState", "no state '" + name + "'");
        }
    }
    if (json.contains("transitions")) {
        const Json& transitions = json["transitions"];
        if (!transitions.is_array()) {
            context.Fail("/transitions", "expected a list");
        } else {
            controller->transitions.resize(transitions.size());
            for (size_t i = 0; i < transitions.size(); ++i) {
                ReadTransition(transitions[i], *controller, controller->transitions[i], context,
                               "/transitions/" + std::to_string(i));
            }
        }
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "parameters" && key != "states" && key != "defaultState" && key != "transitions") {
            context.Fail("/" + key, "unknown key '" + key + "'");
        }
    }
    return context.failed() ? nullptr : controller;
}

std::shared_ptr<const AnimatorController> LoadController(const std::string& resourcePath) {
    return resources::LoadParsed<AnimatorController>(resourcePath, "Animator controller", ReadController);
}

}  // namespace platform::anim

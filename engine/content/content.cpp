/*
 * Turns the JSON files of a content folder into settings, assets and trees of game objects.
 * BuildObject makes an object and its children, and ApplyTransform and ApplyComponents read their
 * fields, while references and component checks pile up in a Scope. Resolve then ties the
 * references to the built objects and runs the checks, so it has to come after the roots are
 * built. Templates and assets are cached by name and entered before they are read, which lets them
 * name each other. BuildScene hands back its roots without finishing their construction, whereas
 * Instantiate finishes its copy itself.
 */
#include "engine/content/content.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/content/field_reader.h"
#include "engine/content/json_depth.h"
#include "engine/content/json_excerpt.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine_core.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace bassline {

using nlohmann::json;

// A template file as parsed. The cache owns it through a unique_ptr, so the plain pointers
// GetTemplate gives out stay good while the map grows.
struct TemplateData {
    std::string name;
    std::string file;
    json root;
};

const std::string& Template::name() const {
    // Static, so that an empty handle can return a reference too.
    static const std::string none;
    return data_ ? data_->name : none;
}

// The file being built and the references waiting in it. A reference's first name is a root
// of this file: a scene's top-level object, or the template's root.
struct Content::Scope {
    // A component read from the file, to be checked once the references are resolved.
    struct Check {
        // Resolve skips the check if this yields null by then.
        Ref<Component> component;
        const ContentType* type = nullptr;
        const json* fields = nullptr;  // its entry in the file, alive while the file is built
        std::string objectPath;
    };
    std::string file;
    // The name as the file gives it, with the object built for it. The pointer may be null until
    // the build returns; Resolve passes over such an entry.
    std::vector<std::pair<std::string, GameObject*>> roots;
    std::vector<PendingReference> references;
    std::vector<Check> checks;
};

// Names a template as being built for as long as it lives; a template met again inside its own
// copy contains itself and can never be built. Checking a template is a build of its own: a
// template named by a field while another is built is not contained in it.
class Content::BuildingTemplate {
public:
    BuildingTemplate(Content& content, const std::string& name, const std::string& file, const std::string& path,
                     bool ownBuild)
        : stack_(content.templateStack_), ownBuild_(ownBuild) {
        // An own build starts with an empty stack and parks the outer one here until the
        // destructor.
        if (ownBuild_) outer_.swap(stack_);
        // If A holds a copy of B and B one of A, checking B while A loads puts B, then A on the
        // stack; meeting B again gives the chain "B > A > B".
        if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
            std::string chain;
            for (const std::string& n : stack_) chain += n + " > ";
            if (ownBuild_) outer_.swap(stack_);
            throw ContentError(file, path, "template", "template \"" + name + "\" contains itself (" + chain + name + ")");
        }
        stack_.push_back(name);
    }
    ~BuildingTemplate() {
        // The name comes off before the swap, as it sits on this build's stack and not on the
        // outer one.
        stack_.pop_back();
        if (ownBuild_) outer_.swap(stack_);
    }
    // A copy would pop the stack a second time.
    BuildingTemplate(const BuildingTemplate&) = delete;
    BuildingTemplate& operator=(const BuildingTemplate&) = delete;

private:
    std::vector<std::string>& stack_;
    std::vector<std::string> outer_;
    bool ownBuild_;
};

namespace {
// Counts a call in progress for as long as it lives.
class DepthGuard {
public:
    // Adds one and keeps a reference to the same counter, so the count also comes down when an
    // exception leaves the scope.
    explicit DepthGuard(int& depth) : depth_(++depth) {}
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int depth() const { return depth_; }

private:
    int& depth_;
};
}  // namespace

// What field readers need: where they are, and how to find the templates and assets they name.
ReadContext Content::Context(const std::string& file, const std::string& objectPath,
                             std::vector<PendingReference>* references) {
    // The lookups call back into this Content, so reading one field may load a further template or
    // asset. The context must not outlive this object. Callers with no later Resolve, namely
    // GetAsset and the check step, pass null for the references.
    return ReadContext{file, objectPath, references, [this](const std::string& n) { return GetTemplate(n); },
                       [this](const std::string& n, std::type_index) { return GetAsset(n); }};
}

Content::Content(std::filesystem::path directory)
    : directory_(std::move(directory)), registry_(std::make_unique<ComponentRegistry>()),
      settings_(std::make_unique<json>()) {
    // Other types must be registered before a file names them: an unknown type name is an error,
    // not something skipped.
    RegisterCoreTypes(*registry_);
}

// Runs before the members are destroyed, so assets are disabled while the registry and the other
// assets still exist.
Content::~Content() { ShutdownAssets(); }

std::string Content::DisplayPath(const std::string& relative) const { return (directory_ / relative).string(); }

json Content::ReadJsonFile(const std::filesystem::path& path, const std::string& displayName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(displayName, "", "", "file not found");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // Measured on the raw text, so a file nested too deeply is refused before a tree is made from
    // it.
    if (JsonDepth(text) > kMaxJsonDepth)
        throw ContentError(displayName, "", "", "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
    // out_of_range derives from json::exception, so its handler has to stand first or the general
    // one would take it.
    try {
        return json::parse(text);
    } catch (const json::out_of_range& e) {
        // A number no double can hold (1e400).
        throw ContentError(displayName, "", "", std::string("number out of range: ") + e.what());
    } catch (const json::exception& e) {
        throw ContentError(displayName, "", "", std::string("malformed JSON: ") + e.what());
    }
}

const json& Content::settings() {
    if (!settingsLoaded_) {
        settingsLoaded_ = true;
        // A folder that is not there would read as one without scenes.
        std::error_code ec;
        // With an error_code these calls report a failure as false instead of throwing, so the
        // user gets one of the two messages below.
        if (!std::filesystem::is_directory(directory_, ec))
            throw ContentError(directory_.string(), "", "",
                               std::filesystem::exists(directory_, ec) ? "the content folder is not a folder"
                                                                       : "the content folder does not exist");
        // A missing settings.json is no error and counts as an empty object.
        const auto path = directory_ / "settings.json";
        *settings_ = std::filesystem::exists(path) ? ReadJsonFile(path, DisplayPath("settings.json")) : json::object();
        if (!settings_->is_object()) throw ContentError(DisplayPath("settings.json"), "", "", "expected an object");
    }
    return *settings_;
}

// Accepts "intro_2"; refuses an empty name, "a/b" and "intro.json", as neither a slash nor a dot
// is in the list.
bool Content::IsSceneName(std::string_view name) {
    return !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
                                std::string_view::npos;
}

// Gives the names in the order of the file, repeats included. Without a "scenes" key the list is
// empty; a wrong entry is reported by its index, such as scenes[2]. Whether the scene's file
// exists is not looked at here.
std::vector<std::string> Content::buildList() {
    const json& s = settings();
    std::vector<std::string> names;
    if (!s.contains("scenes")) return names;
    const json& list = s["scenes"];
    if (!list.is_array()) throw ContentError(DisplayPath("settings.json"), "", "scenes", "expected an array of scene names");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string field = "scenes[" + std::to_string(i) + "]";
        if (!list[i].is_string()) throw ContentError(DisplayPath("settings.json"), "", field, "expected a scene name");
        // A name, as --scene takes it: the scene is scenes/NAME.json inside this folder.
        std::string name = list[i].get<std::string>();
        if (!IsSceneName(name))
            throw ContentError(DisplayPath("settings.json"), "", field,
                               "expected a scene name (letters, digits, _ and -), got \"" + name + "\"");
        names.push_back(std::move(name));
    }
    return names;
}

// Null means there is no such template, and the caller words that error; a file that exists but is
// broken throws. The first request reads and checks the file, later ones take the cached entry.
const TemplateData* Content::GetTemplate(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    const std::string display = DisplayPath("templates/" + name + ".json");
    const auto path = directory_ / "templates" / (name + ".json");
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
        !std::filesystem::exists(path))
        return nullptr;
    auto data = std::make_unique<TemplateData>();
    data->name = name;
    data->file = display;
    data->root = ReadJsonFile(path, display);
    if (!data->root.is_object()) throw ContentError(display, "", "", "expected one object at the top");
    TemplateData* raw = data.get();
    templates_.emplace(name, std::move(data));  // before checking, so templates may name each other
    try {
        Validate(*raw);
    } catch (...) {
        // Otherwise the next request would find the broken template in the cache and take it for a
        // checked one.
        templates_.erase(name);
        throw;
    }
    return raw;
}

void Content::Validate(const TemplateData& data) {
    // Build one copy outside any scene and throw it away: every error shows at load.
    Scope scope{data.file, {}, {}, {}};
    // The pointer is filled in after the build. That is early enough, because references are
    // looked up only in Resolve.
    scope.roots.push_back({data.root.value("name", std::string()), nullptr});
    GameObject* root = nullptr;
    World& world = EngineCore::Get().world();
    // The check may have been set off in the middle of another build, so it starts a stack of its
    // own.
    const BuildingTemplate building(*this, data.name, data.file, "", true);
    try {
        root = BuildObject(data.root, nullptr, nullptr, "", scope, true);
        scope.roots[0].second = root;
        Resolve(scope);
    } catch (...) {
        // Reached with a root only when Resolve failed. If BuildObject threw, root is still null
        // and the tree was discarded there.
        if (root) world.DiscardConstruction(root);
        throw;
    }
    world.DiscardConstruction(root);
}

// Null means there is no such asset; a broken file throws. Each asset exists once, so all who name
// it share the same object.
DataAsset* Content::GetAsset(const std::string& name) {
    if (auto it = assets_.find(name); it != assets_.end()) return it->second.get();
    const auto path = directory_ / "assets" / (name + ".json");
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
        !std::filesystem::exists(path))
        return nullptr;
    const std::string display = DisplayPath("assets/" + name + ".json");
    const json j = ReadJsonFile(path, display);
    if (!j.is_object()) throw ContentError(display, "", "", "expected an object");
    if (!j.contains("type") || !j["type"].is_string()) throw ContentError(display, "", "type", "missing asset type");
    const std::string typeName = j["type"].get<std::string>();
    const ContentType* type = registry_->Find(typeName);
    // create is empty for a type that is abstract or has no default constructor. The isAsset test
    // is what makes the cast below valid.
    if (!type || !type->isAsset || !type->create) throw ContentError(display, "", "type", "unknown asset type \"" + typeName + "\"");
    std::unique_ptr<DataAsset> asset(static_cast<DataAsset*>(type->create().release()));
    asset->assetName_ = name;
    DataAsset* raw = asset.get();
    // Entered before its fields are read, so assets that name each other in a ring find this one
    // instead of loading it again without end.
    assets_.emplace(name, std::move(asset));
    try {
        ReadContext context = Context(display, name, nullptr);
        FieldReader reader(j, context);
        // Reads the fields and validates in one go: an asset has no object references waiting for
        // a Resolve.
        type->read(*raw, reader);
        reader.CheckAllKnown(typeName, {"type"});
    } catch (...) {
        // Drops the half-read asset, so that a later request reads the file again.
        assets_.erase(name);
        throw;
    }
    // Only fully read assets get here. One first loaded while this one was read has already been
    // enabled and stands earlier in the list.
    assetOrder_.push_back(raw);
    raw->OnEnable();
    return raw;
}

void Content::ShutdownAssets() {
    // Backwards, so an asset is disabled before those enabled ahead of it. All are disabled before
    // the first is freed, so OnDisable can still reach another asset. A second call finds both
    // containers empty.
    for (auto it = assetOrder_.rbegin(); it != assetOrder_.rend(); ++it) (*it)->OnDisable();
    assetOrder_.clear();
    assets_.clear();
}

namespace {
// A key outside this set is an error, so a misspelt one is not silently ignored. A new key needs
// an entry here as well as its handling in BuildObject.
const std::set<std::string> kObjectKeys = {"name", "active", "transform", "components", "children", "template"};

// A missing key is fine and means there are none.
void RequireArray(const json& j, const char* key, const std::string& file, const std::string& path) {
    if (j.contains(key) && !j[key].is_array()) throw ContentError(file, path, key, "expected an array");
}
}  // namespace

// Builds one entry and, through itself, its children. The object comes first, either new or as a
// template's copy, then its transform, components, active flag and children. References are only
// collected in `scope`; the caller has to run Resolve once its roots are known.
GameObject* Content::BuildObject(const json& j, Scene* scene, Transform* parent, const std::string& parentPath,
                                 Scope& scope, bool topLevel) {
    if (!j.is_object()) throw ContentError(scope.file, parentPath, "", "expected an object description");
    if (!j.contains("name") || !j["name"].is_string())
        throw ContentError(scope.file, parentPath, "name", "every object needs a name");
    const std::string name = j["name"].get<std::string>();
    // A "Lamp" under "Stage" becomes "Stage/Lamp", the place that error messages name.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) throw ContentError(scope.file, path, it.key(), "unknown object key");
    RequireArray(j, "components", scope.file, path);
    RequireArray(j, "children", scope.file, path);
    if (j.contains("active") && !j["active"].is_boolean())
        throw ContentError(scope.file, path, "active", "expected true or false");
    // Counts nested calls, not levels of the finished tree: a template copy takes two, one for its
    // entry and one for the template's root.
    const DepthGuard depth(buildDepth_);
    if (depth.depth() > kMaxObjectDepth)
        throw ContentError(scope.file, path, "children",
                           "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep (templates included)");

    World& world = EngineCore::Get().world();
    GameObject* object = nullptr;
    try {
    if (j.contains("template")) {
        const json& t = j["template"];
        const std::string prefix = "template:";
        if (!t.is_string() || t.get<std::string>().rfind(prefix, 0) != 0)
            throw ContentError(scope.file, path, "template", "expected \"template:<name>\"");
        const std::string templateName = t.get<std::string>().substr(prefix.size());
        const TemplateData* data = GetTemplate(templateName);
        if (!data) throw ContentError(scope.file, path, "template", "template \"" + templateName + "\" does not exist");
        // Holds the name to the end of this branch. The entry's own children are built after it,
        // as they belong to this file and not to the template.
        const BuildingTemplate building(*this, templateName, scope.file, path, false);
        // The template gets a scope of its own, so its references are looked up among its own
        // objects and its errors name its own file. The root's name is known to be a string, since
        // the check in GetTemplate builds the root and refuses it otherwise.
        Scope inner{data->file, {{data->root["name"].get<std::string>(), nullptr}}, {}, {}};
        object = BuildObject(data->root, scene, parent, parentPath, inner);
        inner.roots[0].second = object;
        // The template's own values are checked here, before this file changes them; the changed
        // components are checked again with the outer scope.
        Resolve(inner);
        // The copy takes the entry's name in place of the one in the template.
        object->name = name;
        if (j.contains("transform")) ApplyTransform(j["transform"], object, path, scope);
        if (j.contains("components")) ApplyComponents(j["components"], object, path, scope, true);
    } else {
        std::unique_ptr<Transform> transform;
        // The transform's type has to be settled before the object exists, because CreateObject
        // takes the transform; its fields are read afterwards. A "transform" that is no object
        // passes by here and is refused by ApplyTransform.
        if (j.contains("transform") && j["transform"].is_object() && j["transform"].contains("type")) {
            const json& typeJson = j["transform"]["type"];
            const ContentType* type = typeJson.is_string() ? registry_->Find(typeJson.get<std::string>()) : nullptr;
            if (!type || !type->isTransform || !type->create)
                throw ContentError(scope.file, path, "transform.type", "unknown transform type");
            transform.reset(static_cast<Transform*>(type->create().release()));
        }
        object = world.CreateObject(name, scene, parent, std::move(transform), true);
        if (j.contains("transform")) ApplyTransform(j["transform"], object, path, scope);
        if (j.contains("components")) ApplyComponents(j["components"], object, path, scope, false);
    }
    // Without the key a template's copy keeps the state its template gave it.
    if (j.contains("active")) world.SetActive(object, j["active"].get<bool>());
    // Children listed beside a template are added to those the template made, not merged by name:
    // a "Lamp" in both gives two.
    if (j.contains("children"))
        for (const json& child : j["children"]) BuildObject(child, scene, object->transform(), path, scope);
    } catch (...) {
        // A failed root frees its whole tree here; a failed child goes with its root.
        if (object && (topLevel || !parent)) world.DiscardConstruction(object);
        throw;
    }
    return object;
}

void Content::ApplyTransform(const json& j, GameObject* object, const std::string& path, Scope& scope) {
    if (!j.is_object()) throw ContentError(scope.file, path, "transform", "expected an object");
    // Goes by the transform the object really has, which for a copy is the one its template chose.
    const ContentType* type = registry_->FindFor(*object->transform());
    if (!type) throw ContentError(scope.file, path, "transform", "transform type is not registered");
    // A new object was created from this very type, so a difference can only come from an entry
    // laid over a template. Repeating the same type is allowed.
    if (j.contains("type") && j["type"] != type->name)
        throw ContentError(scope.file, path, "transform.type", "cannot change the transform type of a template copy");
    ReadContext context = Context(scope.file, path, &scope.references);
    FieldReader reader(j, context, "transform.");
    // Unlike components, a transform is validated at once, before the file's references are
    // resolved.
    type->read(*object->transform(), reader);
    reader.CheckAllKnown(type->name, {"type"});
}

void Content::ApplyComponents(const json& list, GameObject* object, const std::string& path, Scope& scope,
                              bool overrideExisting) {
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            throw ContentError(scope.file, path, where, "expected {\"type\": \"<Component>\", ...fields}");
        const std::string typeName = c["type"].get<std::string>();
        const ContentType* type = registry_->Find(typeName);
        if (!type || type->isAsset || type->isTransform || !type->create)
            throw ContentError(scope.file, path, where + ".type", "unknown component type \"" + typeName + "\"");
        Component* component = nullptr;
        // An override changes the first component of exactly this type; a derived type does not
        // match. If there is none, the component is added. Two override entries of one type
        // therefore both write to the same component, whereas in a new object each entry adds its
        // own.
        if (overrideExisting)
            for (const auto& existing : object->components())
                if (std::type_index(typeid(*existing)) == type->type) {
                    component = existing.get();
                    break;
                }
        if (!component) {
            std::unique_ptr<Component> created(static_cast<Component*>(type->create().release()));
            component = object->AddComponent(std::move(created));
        }
        ReadContext context = Context(scope.file, path, &scope.references);
        FieldReader reader(c, context, typeName + ".");
        // Fields only: the type's validation may follow references, which are not set yet, so it
        // waits in scope.checks.
        type->readFields(*component, reader);
        // These two keys are handled in this function and not by the type's own fields, so they
        // are named here as known.
        reader.CheckAllKnown(typeName, {"type", "enabled"});
        scope.checks.push_back({component, type, &c, path});
        // Only a behaviour can be switched off; on another component the key is an error, even
        // when it says true.
        if (c.contains("enabled")) {
            auto* behaviour = dynamic_cast<Behaviour*>(component);
            if (!behaviour || !c["enabled"].is_boolean())
                throw ContentError(scope.file, path, typeName + ".enabled", "expected true or false on a behaviour");
            behaviour->SetEnabled(c["enabled"].get<bool>());
        }
    }
}

// Runs once per scope, after its roots are built: first all references, then all checks. It throws
// at the first one that fails and leaves discarding the objects to the caller.
void Content::Resolve(Scope& scope) {
    for (const PendingReference& ref : scope.references) {
        // "Stage/Lamp" splits into the root "Stage" and the path "Lamp" below it. Without a slash
        // the whole text is the root's name and the target is the root itself.
        const size_t slash = ref.path.find('/');
        const std::string rootName = ref.path.substr(0, slash);
        GameObject* target = nullptr;
        // When two roots share a name, the first in the list is taken.
        for (const auto& [name, root] : scope.roots)
            if (name == rootName && root) {
                target = root;
                break;
            }
        if (target && slash != std::string::npos) {
            Transform* t = target->transform()->Find(std::string_view(ref.path).substr(slash + 1));
            target = t ? t->gameObject() : nullptr;
        }
        if (!target) throw ContentError(scope.file, ref.objectPath, ref.field, "reference \"@" + TextExcerpt(ref.path) + "\" resolves to nothing");
        // assign reports what is wrong with the target as text; an empty string means the
        // reference was set.
        if (std::string problem = ref.assign(target); !problem.empty())
            throw ContentError(scope.file, ref.objectPath, ref.field, "reference \"@" + TextExcerpt(ref.path) + "\": " + problem);
    }
    scope.references.clear();
    // Every reference of the file now names what it will name in play: the types' checks may
    // look at it (a display's panels by position under the canvas a field names, say).
    std::vector<Scope::Check> checks;
    // Moved out of the scope, which is then left with no checks, just as its references were
    // cleared.
    checks.swap(scope.checks);
    for (const Scope::Check& check : checks) {
        const Component* component = check.component.get();
        if (!component) continue;
        // No list for references here: they are set already, and the reader serves to tell the
        // check which file, object and fields it is about.
        ReadContext context = Context(scope.file, check.objectPath, nullptr);
        const FieldReader reader(*check.fields, context, check.type->name + ".");
        check.type->validate(*component, reader);
    }
}

std::vector<GameObject*> Content::BuildScene(const json& sceneJson, const std::string& displayName, Scene& scene) {
    if (!sceneJson.is_object()) throw ContentError(displayName, "", "", "expected an object with \"objects\"");
    for (auto it = sceneJson.begin(); it != sceneJson.end(); ++it)
        if (it.key() != "objects") throw ContentError(displayName, "", it.key(), "unknown scene key");
    // This copy must stay alive until Resolve is done, because each waiting check points at its
    // component's entry inside it.
    const json objects = sceneJson.value("objects", json::array());
    if (!objects.is_array()) throw ContentError(displayName, "", "objects", "expected an array");
    Scope scope{displayName, {}, {}, {}};
    std::vector<GameObject*> roots;
    World& world = EngineCore::Get().world();
    try {
        for (const json& j : objects) {
            GameObject* root = BuildObject(j, &scene, nullptr, "", scope, true);
            roots.push_back(root);
            // Entered only once built. Objects may still refer to roots further down the file, as
            // nothing is looked up until the loop is over.
            scope.roots.push_back({root->name, root});
        }
        Resolve(scope);
    } catch (...) {
        // The list holds finished roots only; the one that failed was discarded inside
        // BuildObject.
        for (GameObject* root : roots) world.DiscardConstruction(root);
        throw;
    }
    return roots;
}

// Makes a live copy of a template. An empty handle throws. `position` and `rotation` may be null,
// and the template's own values then stay.
GameObject* Content::Instantiate(const Template& t, Transform* parent, const Vector3* position,
                                 const Quaternion* rotation) {
    if (!t) throw std::invalid_argument("Instantiate: the template is empty");
    const TemplateData& data = *t.data();
    // Held until the function returns, FinishConstruction included, so an Instantiate called from
    // in there counts as one level deeper.
    const DepthGuard depth(instantiateDepth_);
    if (depth.depth() > kMaxInstantiateDepth)
        throw ContentError(data.file, "", "", "template \"" + data.name + "\" is instantiated " +
                                                  std::to_string(kMaxInstantiateDepth) +
                                                  " levels deep while its copies are created: does it create itself?");
    // A copy joins the scene of its parent, or the active scene when it has none.
    Scene* scene = parent ? parent->gameObject()->scene() : &EngineCore::Get().world().activeScene();
    Scope scope{data.file, {{data.root["name"].get<std::string>(), nullptr}}, {}, {}};
    World& world = EngineCore::Get().world();
    GameObject* root = nullptr;
    try {
        root = BuildObject(data.root, scene, parent, parent ? parent->gameObject()->Path() : "", scope, true);
        scope.roots[0].second = root;
        Resolve(scope);
    } catch (...) {
        if (root) world.DiscardConstruction(root);
        throw;
    }
    // Uses the template's file name, not the name its root has in the file: a root "Lamp" in
    // lamp.json becomes "lamp(Clone)".
    root->name = data.name + "(Clone)";
    // Placed after the template's transform was read, which would overwrite it, and before
    // FinishConstruction, so whatever that runs finds the copy in its place.
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    world.FinishConstruction(root);
    return root;
}

namespace {
// The free functions below work on the engine's own Content and throw when there is none, rather
// than returning null.
Content& RunningContent() {
    Content* content = EngineCore::GetSystem<Content>();
    if (!content) throw std::logic_error("Instantiate: no engine with content is running");
    return *content;
}
}  // namespace

GameObject* Instantiate(const Template& t, Transform* parent) {
    // The null pointers leave the copy where the template puts it.
    return RunningContent().Instantiate(t, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return RunningContent().Instantiate(t, parent, &position, &rotation);
}

}  // namespace bassline

#include "app/Authoring.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/assets/ObjectTree.h"
#include "engine/core/JsonFields.h"
#include "engine/world/World.h"
#include "game/content/Content.h"
#include "game/content/LevelAuthoring.h"

namespace {

void WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) throw std::runtime_error(temporary.string() + ": could not write");
    }
    std::filesystem::rename(temporary, file);
}

}  // namespace

int AuthorLevels(const std::vector<std::filesystem::path>& files) {
    int failures = 0;
    for (const auto& file : files) {
        std::string name = file.filename().string();
        try {
            nlohmann::ordered_json document = engine::ParseJson(engine::ReadTextFile(file, name), name);
            engine::World world;
            RegisterContent(world);
            nlohmann::ordered_json authored = AuthorLevel(world, document, name);
            WriteAtomically(file, engine::ObjectTree::Format(authored));
            std::cout << name << ": authored " << authored["objects"].size() << " objects\n";
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

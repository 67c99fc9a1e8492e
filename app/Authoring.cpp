/*
 * Rewrites level files in place: each is parsed as JSON, run through AuthorLevel and saved over
 * its old contents. An exception is caught per file, printed and counted, so one bad file does not
 * stop those after it, and a single failure makes the exit code 1.
 */
#include "app/Authoring.h"

#include <iostream>
#include <stdexcept>

#include "engine/assets/ObjectTree.h"
#include "engine/core/JsonFields.h"
#include "engine/storage/AtomicFile.h"
#include "engine/world/World.h"
#include "game/content/Content.h"
#include "game/content/LevelAuthoring.h"

int AuthorLevels(const std::vector<std::filesystem::path>& files) {
    int failures = 0;
    for (const auto& file : files) {
        std::string name = file.filename().string();
        try {
            nlohmann::ordered_json document = engine::ParseJson(engine::ReadTextFile(file, name), name);
            // A new world for each file, so no objects of one level are there when the next is
            // authored.
            engine::World world;
            RegisterContent(world);
            nlohmann::ordered_json authored = AuthorLevel(world, document, name);
            if (auto problem = engine::WriteFileAtomically(file, engine::ObjectTree::Format(authored)))
                throw std::runtime_error(file.string() + ": not written: " + *problem);
            std::cout << name << ": authored " << authored["objects"].size() << " objects\n";
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

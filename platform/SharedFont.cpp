#include "platform/SharedFont.h"

#include "platform/Font.h"

#include <QCoreApplication>

#include <map>
#include <tuple>

namespace {
using FontKey = std::tuple<QString, int, bool>;

// Fonts belong to the application object: the cache is emptied when it
// goes. A map keeps every font at one address while the cache lives.
std::map<FontKey, QFont> &fonts()
{
    static std::map<FontKey, QFont> cache;
    return cache;
}
} // namespace

const QFont &SharedFont(const QString &family, int height, bool bold)
{
    auto &cache = fonts();
    if (cache.empty())
        qAddPostRoutine([] { fonts().clear(); });
    const FontKey key{family, height, bold};
    auto found = cache.find(key);
    if (found == cache.end()) {
        // A font already made of the same face measures the sizes tried.
        const QString installed = InstalledFamily(family);
        const QFont *sameFace = nullptr;
        for (const auto &[made, font] : cache) {
            if (std::get<2>(made) == bold && font.family() == installed)
                sameFace = &font;
        }
        found = cache.emplace(key, MakeFont(family, height, bold, sameFace)).first;
    }
    return found->second;
}

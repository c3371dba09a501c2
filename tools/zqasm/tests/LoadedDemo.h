// The demo, assembled into a temporary folder and loaded the way the debugger loads a
// project: its $[LoadFile]$ images into a chip, its listing and its map through the
// project readers, its $[CPUOption]$ values into the chip's options.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DemoBuild.h"
#include "chip/Chip.h"
#include "project/ListFileRead.h"
#include "project/ReadCpuOptions.h"
#include "project/ReadFileLists.h"
#include "project/SymbolTool.h"

class LoadedDemo : private IProjectFileSink {
public:
    struct Image {
        std::string path;
        uint32_t offset;
        bool loaded;
    };

    LoadedDemo() : m_chip(std::make_unique<Chip>()) {}

    // False (with a test failure) when the demo does not assemble or its project does not load.
    bool Load()
    {
        EXPECT_EQ(m_build.Status(), 0) << m_build.Messages();
        if (m_build.Status() != 0) return false;
        const std::string project = m_build.At("demo.prj");
        EXPECT_TRUE(ReadFileLists(project.c_str(), m_lists, *this));
        CpuOptions options;
        EXPECT_TRUE(ReadCpuOptions(project.c_str(), options));
        m_chip->Per.ExternalOscillatorKind = options.ExternalOscillatorKind;
        m_chip->Per.LcdUpdateFreq = options.LcdUpdateFreq;
        return !::testing::Test::HasFailure();
    }

    Chip& GetChip() { return *m_chip; }
    const DemoBuild& Build() const { return m_build; }
    const std::vector<Image>& Images() const { return m_images; }
    const ListFileRead& Listing() const { return m_listing; }
    bool ListingRead() const { return m_listingRead; }
    const SymbolTool& Symbols() const { return m_symbols; }
    int SymbolResult() const { return m_symbolResult; }

    // The value of a map symbol; fails the test when the map has none.
    uint16_t Symbol(const std::string& a_name) const
    {
        int32_t value = -1;
        EXPECT_TRUE(m_symbols.Lookup(a_name, value)) << a_name << " is not in the map";
        return uint16_t(value);
    }

private:
    void ClearSymbols() override { m_symbols.Clear(); }
    bool LoadImage(const std::string& a_path, uint32_t a_offset) override
    {
        const bool loaded = m_chip->LoadBinFile(a_path.c_str(), a_offset);
        m_images.push_back(Image{a_path, a_offset, loaded});
        return loaded;
    }
    void ListingFile(const std::string& a_path) override { m_listingRead = m_listing.Read(a_path.c_str()); }
    void SymbolFile(const std::string& a_path) override
    {
        m_symbols.Clear();
        m_symbolResult = m_symbols.Read(a_path.c_str());
    }

    DemoBuild m_build;
    std::unique_ptr<Chip> m_chip;
    ProjectFileLists m_lists;
    std::vector<Image> m_images;
    ListFileRead m_listing;
    bool m_listingRead = false;
    SymbolTool m_symbols;
    int m_symbolResult = -1;
};

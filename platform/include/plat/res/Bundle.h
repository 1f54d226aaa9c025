#pragma once

#include <optional>
#include <string>

namespace plat::res {

// A loadable bundle on disk:
//
//   ElectricImage.bundle/            the bundle (Path)
//     Contents/
//       Linux/libElectricImage.so    the shared object (Executable)
//       Resources/                   its resources (ResourcesDirectory)
//         ElectricImage.rsrc         its resource file (ResourceFile)
//         ...
//
// The bundle is found from the shared object that holds a given address, so
// code inside a bundle finds its own resources wherever the bundle lies.
class Bundle {
public:
    // The bundle of the shared object (or program) that holds `address`;
    // empty when the address lies in no loaded object. Tests can override the
    // object's path (plat/testing/Resources.h).
    static std::optional<Bundle> Containing(const void* address);

    // The main bundle: the one of the program the process runs (the host
    // application); empty when the program's path cannot be read.
    static std::optional<Bundle> Main();

    // The bundle whose shared object lies at `executable`.
    explicit Bundle(std::string executable);

    // The bundle in the folder `path` (a NAME.bundle or NAME.framework
    // folder): its shared object is the first "*.so" in Contents/Linux/, by
    // byte order of the names. None when there is none.
    static std::optional<Bundle> AtPath(const std::string& path);

    // The shared object's absolute path, and the folder that holds it.
    const std::string& Executable() const { return fExecutable; }
    std::string ExecutableDirectory() const;

    // The bundle folder: two levels above the executable's folder.
    std::string Path() const;
    std::string ResourcesDirectory() const;

    // The first file named "*.rsrc" in the resources folder, by byte order of
    // the names; empty when there is none.
    std::optional<std::string> ResourceFile() const;

    // The folder of the bundles the bundle carries for its own use:
    // Contents/Frameworks/.
    std::string PrivateFrameworksDirectory() const;

    // Loads the shared object into the process, where it stays for the rest
    // of the process, as a loaded bundle does; false when it cannot be
    // loaded. Loading it again is success and changes nothing.
    bool LoadExecutable() const;
    bool IsExecutableLoaded() const;

private:
    std::string fExecutable;
};

} // namespace plat::res

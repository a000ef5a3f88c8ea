"""What apt-get would install for packages on a machine without a desktop:
package_headless.py DEB... Builds a dpkg status of a minimal system (the
packages of priority required and the essential ones installed here, with
what they depend on), lets apt-get simulate the installation of the given
packages over it and fails, naming them, when any X11, OpenGL, Vulkan,
Wayland or Qt GUI library would come with them."""
import os
import re
import subprocess
import sys
import tempfile

DESKTOP = re.compile(r"^(libx11|libxcb|libxext|libxrender|libxkb|libxi\d|libxfixes|libxrandr|libxcursor|libxshm|"
                     r"libxau|libxdmcp|libxss|libxtst|libxcomposite|libxdamage|x11-|xkb-data|libgl\d|libegl|libgles|"
                     r"libglx|libopengl|libglapi|libgbm|libdrm|mesa-|libvulkan|libwayland|libqt6gui|libqt6widgets|"
                     r"libqt6opengl|libgtk)")


def installed_paragraphs():
    """Name -> (paragraph, fields) of every package installed here."""
    packages, provides = {}, {}
    for para in open("/var/lib/dpkg/status").read().split("\n\n"):
        if "Status: install ok installed" not in para:
            continue
        fields, key = {}, None
        for line in para.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += " " + line.strip()
            elif ":" in line:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        name = fields.get("Package")
        if not name:
            continue
        packages[name] = (para.strip(), fields)
        for item in re.split(r"\s*,\s*", fields.get("Provides", "")):
            if item.strip():
                provides.setdefault(item.split()[0].split(":")[0], name)
    return packages, provides


def dependencies(fields):
    for key in ("Pre-Depends", "Depends"):
        for group in re.split(r"\s*,\s*", fields.get(key, "")):
            alternatives = [a.split()[0].split(":")[0] for a in group.split("|") if a.strip()]
            if alternatives:
                yield alternatives


def minimal_status(path):
    packages, provides = installed_paragraphs()
    todo = [n for n, (_, f) in packages.items() if f.get("Priority") == "required" or f.get("Essential") == "yes"]
    keep = set()
    while todo:
        name = todo.pop()
        if name in keep:
            continue
        keep.add(name)
        for alternatives in dependencies(packages[name][1]):
            for alternative in alternatives:
                real = alternative if alternative in packages else provides.get(alternative)
                if real:
                    todo.append(real)
                    break
    with open(path, "w") as out:
        out.write("\n\n".join(packages[n][0] for n in sorted(keep)) + "\n")
    return len(keep)


def main():
    debs = [os.path.abspath(d) for d in sys.argv[1:]]
    with tempfile.TemporaryDirectory() as folder:
        status = os.path.join(folder, "status")
        base = minimal_status(status)
        run = subprocess.run(["apt-get", "-s", "-o", "Dir::State::status=" + status, "install", *debs],
                             capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("apt-get -s cannot install %s on a minimal system:\n%s" % (" ".join(debs), run.stdout + run.stderr))
    installed = [line.split()[1] for line in run.stdout.splitlines() if line.startswith("Inst ")]
    desktop = sorted(name for name in installed if DESKTOP.match(name))
    names = ", ".join(os.path.basename(d).split("_")[0] for d in debs)
    print("%s: %d packages over a minimal system of %d" % (names, len(installed), base))
    if desktop:
        sys.exit("%s would bring %d desktop libraries onto a machine without a desktop: %s"
                 % (names, len(desktop), " ".join(desktop)))


main()

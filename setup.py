"""The Python package lobemap, built through the project's CMake: the compiled module
(target lobemap_python) and the package's Python files as python/CMakeLists.txt lays them out.

The version is the project's (CMakeLists.txt), the one the tools' --version gives. The build
uses every core, or CMAKE_BUILD_PARALLEL_LEVEL where it is set; its CMake folder is
build-python/ beside this file.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version() -> str:
    found = re.search(r"project\(lobemap VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text())
    if not found:
        raise SystemExit("setup.py: no project(lobemap VERSION ...) in CMakeLists.txt")
    return found.group(1)


class CMakeBuild(build_ext):
    """Configures the project for the module alone (no window, no tests) and builds it."""

    def build_extension(self, ext: Extension) -> None:
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        cmake_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(
            ["cmake", "-S", str(ROOT), "-B", str(cmake_dir), "-DLOBEMAP_WINDOW=OFF",
             "-DLOBEMAP_TESTS=OFF", f"-DPython3_EXECUTABLE={sys.executable}"],
            check=True,
        )
        subprocess.run(["cmake", "--build", str(cmake_dir), "--target", "lobemap_python",
                        "--parallel", jobs], check=True)
        built = cmake_dir / "python" / "lobemap"
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built / target.name, target)
        # The version file CMake writes from the project's version.
        shutil.copyfile(built / "_version.py", target.parent / "_version.py")


# Where setuptools builds and writes its metadata: one folder, ignored by git like build/.
(ROOT / "build-python").mkdir(exist_ok=True)

setup(
    version=project_version(),
    packages=["lobemap"],
    package_dir={"lobemap": "python/lobemap"},
    package_data={"lobemap": ["py.typed", "_lobemap.pyi"]},
    exclude_package_data={"lobemap": ["_version.py.in"]},
    ext_modules=[Extension("lobemap._lobemap", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": "build-python"}, "egg_info": {"egg_base": "build-python"}},
    zip_safe=False,
)

"""A minimal PEP 517 build backend: builds the extension with CMake and packs it into a wheel.

The module is built on the stable ABI (3.9), so the wheel is tagged cp39-abi3 and
installs into every CPython from 3.9 on. Needs cmake, a C++20 compiler and the
libraries of scripts/deps.sh; Ninja is used when present.
"""
import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODULE = "quorvantile_native.abi3.so"


def _project():
    text = open(os.path.join(ROOT, "pyproject.toml"), encoding="utf-8").read()
    table = text.split("[project]", 1)[1]

    def field(key):
        return re.search(r'^%s\s*=\s*"([^"]*)"' % key, table, re.M).group(1)

    return field("name"), field("version"), field("description"), field("requires-python")


def _dist_name():
    name, version, _, _ = _project()
    return re.sub(r"[-_.]+", "_", name), version


def _tag():
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return "cp39-abi3-" + platform


def _metadata():
    name, version, summary, requires = _project()
    return (f"Metadata-Version: 2.1\nName: {name}\nVersion: {version}\nSummary: {summary}\n"
            f"Requires-Python: {requires}\n")


def _wheel_file():
    return f"Wheel-Version: 1.0\nGenerator: quorvantile build_backend\nRoot-Is-Purelib: false\nTag: {_tag()}\n"


def _build_module():
    # One build directory per interpreter: CMake caches what it found for Python.
    key = hashlib.sha256(sys.executable.encode()).hexdigest()[:10]
    build_dir = os.path.join(ROOT, "build-wheel", f"py{sys.version_info[0]}.{sys.version_info[1]}-{key}")
    configure = ["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DQUORVANTILE_BENCH=OFF",
                 "-DQUORVANTILE_PYTHON=ON", f"-DPython3_EXECUTABLE={sys.executable}"]
    if shutil.which("ninja") and not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        configure += ["-G", "Ninja"]
    out = sys.stderr
    subprocess.run(configure, check=True, stdout=out)
    subprocess.run(["cmake", "--build", build_dir, "--target", "quorvantile_native", "--parallel"], check=True,
                   stdout=out)
    return os.path.join(build_dir, "python", MODULE)


def _record_line(path, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{path},sha256={digest},{len(data)}"


def get_requires_for_build_wheel(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    name, version = _dist_name()
    dist_info = f"{name}-{version}.dist-info"
    path = os.path.join(metadata_directory, dist_info)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "METADATA"), "w", encoding="utf-8") as f:
        f.write(_metadata())
    with open(os.path.join(path, "WHEEL"), "w", encoding="utf-8") as f:
        f.write(_wheel_file())
    return dist_info


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    module = _build_module()
    name, version = _dist_name()
    dist_info = f"{name}-{version}.dist-info"
    wheel_name = f"{name}-{version}-{_tag()}.whl"
    files = [
        (MODULE, open(module, "rb").read()),
        (f"{dist_info}/METADATA", _metadata().encode()),
        (f"{dist_info}/WHEEL", _wheel_file().encode()),
    ]
    record = "\n".join([_record_line(p, d) for p, d in files] + [f"{dist_info}/RECORD,,", ""])
    os.makedirs(wheel_directory, exist_ok=True)
    with zipfile.ZipFile(os.path.join(wheel_directory, wheel_name), "w", zipfile.ZIP_DEFLATED) as whl:
        for path, data in files:
            info = zipfile.ZipInfo(path, date_time=(1980, 1, 1, 0, 0, 0))
            info.external_attr = (0o755 if path == MODULE else 0o644) << 16
            whl.writestr(info, data, zipfile.ZIP_DEFLATED)
        whl.writestr(zipfile.ZipInfo(f"{dist_info}/RECORD", date_time=(1980, 1, 1, 0, 0, 0)), record)
    return wheel_name

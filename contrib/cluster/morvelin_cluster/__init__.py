"""The scan as a job of a Dask cluster."""
